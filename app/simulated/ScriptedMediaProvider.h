#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/services/MediaProvider.h"
#include "platform/simulated/ScriptRunner.h"
#include "platform/workspace/WorkspaceClient.h"

namespace nimbrel {

// A music player reached through scripts: Music or the streaming player, by its id. Whether it is
// installed or running is the workspace's answer by the player's application ID, and its launch goes
// through the workspace; queries and commands run the player's scripts (PlayerScripts) on the provider's
// own runner, never sent to a player that is not running (the scripts' guard answers for one that quits
// meanwhile), and their outcomes are read by MediaRunResults. Only Music gives its cover art as bytes.
// Main thread only; the runner and the workspace outlive the calls.
class ScriptedMediaProvider final : public MediaProvider {
public:
    ScriptedMediaProvider(MediaProviderID id, std::shared_ptr<ScriptExecuting> runner, WorkspaceClient& workspace);

    MediaProviderID id() const override { return id_; }
    // Running, else startable while the workspace has it installed, else not installed.
    MediaPlayerPresence presence() const override;
    // The scripted players give no name of their own.
    std::optional<std::string> identity() const override { return std::nullopt; }
    std::optional<std::string> applicationID() const override;

    MediaCall<MediaFetchResult> fetchSnapshot() override;
    // openApp launches an installed player without waiting for it and runs no script.
    MediaCall<MediaActionResult> perform(MediaAction action) override;
    MediaCall<std::optional<std::string>> fetchArtworkData() override;

private:
    std::string playerApplicationID() const;
    bool isRunning() const;
    bool isInstalled() const;

    MediaProviderID id_;
    std::shared_ptr<ScriptExecuting> runner_;
    WorkspaceClient& workspace_;
};

}  // namespace nimbrel
