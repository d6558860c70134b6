#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/services/AppleScriptRunner.h"
#include "app/services/MediaProvider.h"
#include "platform/WorkspaceClient.h"

namespace nimbrel {

// A music player reached through scripts: Music or the streaming player, by its id. Whether the player
// is installed or running, and its launch, go through the workspace by the player's bundle identifier;
// queries and commands run the player's scripts (PlayerScripts) on the provider's own runner, guarded
// so that a player that is not running is never sent one, and their outcomes are read by
// MediaRunResults. Only Music gives its cover art as bytes. Main thread only; the runner and the
// workspace outlive the calls.
class ScriptedMediaProvider final : public MediaProvider {
public:
    ScriptedMediaProvider(MediaProviderID id, std::shared_ptr<AppleScriptExecuting> runner, WorkspaceClient& workspace);

    MediaProviderID id() const override { return id_; }
    bool isRunning() const override;
    bool isInstalled() const override;

    MediaCall<MediaFetchResult> fetchSnapshot() override;
    // openApp launches an installed player without waiting for it and runs no script.
    MediaCall<MediaActionResult> perform(MediaAction action) override;
    MediaCall<std::optional<std::string>> fetchArtworkData() override;

private:
    std::string bundleIdentifier() const;

    MediaProviderID id_;
    std::shared_ptr<AppleScriptExecuting> runner_;
    WorkspaceClient& workspace_;
};

}  // namespace nimbrel
