#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/services/AppleScriptRunner.h"
#include "app/services/MediaProvider.h"
#include "platform/AppleScriptEngineBackend.h"
#include "platform/WorkspaceClient.h"

namespace nimbrel {

// A music player reached through scripts: Music or the streaming player, by its id. Its launch goes
// through the workspace by the player's bundle identifier; queries and commands run the player's
// scripts (PlayerScripts) on the provider's own runner, guarded so that a player that is not running is
// never sent one, and their outcomes are read by MediaRunResults. Only Music gives its cover art as
// bytes. With PlayerPresence::workspace, whether the player is installed or running is the workspace's
// answer, asked before each script; with PlayerPresence::engine the engine's guard decides inside each
// script, and the player counts as running (and so installed) while the last answer said so. Main
// thread only; the runner and the workspace outlive the calls.
class ScriptedMediaProvider final : public MediaProvider {
public:
    ScriptedMediaProvider(MediaProviderID id, std::shared_ptr<AppleScriptExecuting> runner, WorkspaceClient& workspace,
                          PlayerPresence presence = PlayerPresence::workspace);

    MediaProviderID id() const override { return id_; }
    bool isRunning() const override;
    bool isInstalled() const override;

    MediaCall<MediaFetchResult> fetchSnapshot() override;
    // openApp launches an installed player without waiting for it and runs no script.
    MediaCall<MediaActionResult> perform(MediaAction action) override;
    MediaCall<std::optional<std::string>> fetchArtworkData() override;

private:
    std::string bundleIdentifier() const;
    // Whether a script may be sent: a player the workspace knows to be stopped is never sent one.
    bool maySendScript() const;
    void noteRunning(bool running);

    MediaProviderID id_;
    std::shared_ptr<AppleScriptExecuting> runner_;
    WorkspaceClient& workspace_;
    PlayerPresence presence_;
    bool seenRunning_ = false;
};

}  // namespace nimbrel
