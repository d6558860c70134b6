/*
 * Answers media requests for one player, chosen by its ID, by running script text through a shared
 * runner and turning the replies into media results. The workspace is asked first whether the
 * player runs, and no script is run when it does not. The calls are coroutines that wait for the
 * runner's reply before they convert it.
 */
#include "app/simulated/ScriptedMediaProvider.h"

#include <utility>

#include "platform/simulated/MediaRunResults.h"
#include "platform/simulated/PlayerScripts.h"

namespace nimbrel {

ScriptedMediaProvider::ScriptedMediaProvider(MediaProviderID id, std::shared_ptr<ScriptExecuting> runner,
                                             WorkspaceClient& workspace)
    : id_(id), runner_(std::move(runner)), workspace_(workspace) {}

std::string ScriptedMediaProvider::playerApplicationID() const {
    return std::string(PlayerScripts::applicationID(id_));
}

std::optional<std::string> ScriptedMediaProvider::applicationID() const {
    return playerApplicationID();
}

bool ScriptedMediaProvider::isRunning() const {
    return workspace_.isApplicationRunning(playerApplicationID());
}

bool ScriptedMediaProvider::isInstalled() const {
    return workspace_.isApplicationInstalled(playerApplicationID());
}

// Running is checked first, so a running player counts as running whatever the installed check
// would say.
MediaPlayerPresence ScriptedMediaProvider::presence() const {
    if (isRunning()) {
        return MediaPlayerPresence::running;
    }
    return isInstalled() ? MediaPlayerPresence::startable : MediaPlayerPresence::notInstalled;
}

MediaCall<MediaFetchResult> ScriptedMediaProvider::fetchSnapshot() {
    if (!isRunning()) {
        co_return MediaFetchResult::notRunning();
    }
    PlayerScripts::PlayerScript query = PlayerScripts::metadataQuery(id_);
    auto run = runner_->runString(std::move(query.text), std::move(query.cacheKey));
    const ScriptTextResult reply = co_await run;
    // The ID is read again after the wait, so the provider must outlive the call.
    co_return MediaRunResults::fetchResult(reply, PlayerScripts::contentProvider(id_));
}

MediaCall<MediaActionResult> ScriptedMediaProvider::perform(MediaAction action) {
    // Opening comes before the running check because it is the one action that makes sense for a
    // stopped player.
    if (action.kind() == MediaAction::Case::openApp) {
        if (!isInstalled()) {
            co_return MediaActionResult::failed;
        }
        workspace_.openApplication(playerApplicationID());
        // Success means only that the opening was requested, not that the player is running yet.
        co_return MediaActionResult::success;
    }
    if (!isRunning()) {
        co_return MediaActionResult::notRunning;
    }
    std::optional<PlayerScripts::PlayerScript> command = PlayerScripts::commandRequest(id_, action);
    // An action with no script for this player fails here, before the runner is asked.
    if (!command) {
        co_return MediaActionResult::failed;
    }
    auto run = runner_->runString(std::move(command->text), std::move(command->cacheKey));
    const ScriptTextResult reply = co_await run;
    co_return MediaRunResults::actionResult(reply);
}

MediaCall<std::optional<std::string>> ScriptedMediaProvider::fetchArtworkData() {
    // Only otherPlayers has its artwork fetched by script; other IDs give nothing, even while
    // running.
    if (id_ != MediaProviderID::otherPlayers || !isRunning()) {
        co_return std::nullopt;
    }
    PlayerScripts::PlayerScript query = PlayerScripts::artworkQuery();
    auto run = runner_->runData(std::move(query.text), std::move(query.cacheKey));
    const ScriptResult<std::string> reply = co_await run;
    co_return MediaRunResults::artworkData(reply);
}

}  // namespace nimbrel
