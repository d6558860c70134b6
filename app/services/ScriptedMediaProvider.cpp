/*
 * Controls a player by running script text on the runner and reading the reply. With
 * PlayerPresence::workspace the workspace is asked before a script is sent; with
 * PlayerPresence::engine the script is sent regardless, and the reply to a query or command
 * updates seenRunning_, which isRunning and isInstalled then report.
 */
#include "app/services/ScriptedMediaProvider.h"

#include <utility>

#include "core/media/MediaRunResults.h"
#include "core/media/PlayerScripts.h"

namespace nimbrel {

ScriptedMediaProvider::ScriptedMediaProvider(MediaProviderID id, std::shared_ptr<AppleScriptExecuting> runner,
                                             WorkspaceClient& workspace, PlayerPresence presence)
    : id_(id), runner_(std::move(runner)), workspace_(workspace), presence_(presence) {}

std::string ScriptedMediaProvider::bundleIdentifier() const {
    return std::string(PlayerScripts::bundleIdentifier(id_));
}

bool ScriptedMediaProvider::isRunning() const {
    return presence_ == PlayerPresence::engine ? seenRunning_ : workspace_.isApplicationRunning(bundleIdentifier());
}

bool ScriptedMediaProvider::isInstalled() const {
    // In engine mode this is false until a reply has shown the player running, so an openApp
    // before that yields failed.
    return presence_ == PlayerPresence::engine ? seenRunning_ : workspace_.isApplicationInstalled(bundleIdentifier());
}

bool ScriptedMediaProvider::maySendScript() const {
    // Engine mode must not consult isRunning: seenRunning_ starts false and only a reply can set
    // it, so the first script would never be sent.
    return presence_ == PlayerPresence::engine || isRunning();
}

void ScriptedMediaProvider::noteRunning(bool running) {
    if (presence_ == PlayerPresence::engine) {
        seenRunning_ = running;
    }
}

MediaCall<MediaFetchResult> ScriptedMediaProvider::fetchSnapshot() {
    if (!maySendScript()) {
        co_return MediaFetchResult::notRunning();
    }
    PlayerScripts::PlayerScript query = PlayerScripts::metadataQuery(id_);
    auto run = runner_->runString(std::move(query.text), std::move(query.cacheKey));
    const AppleScriptTextResult reply = co_await run;
    // From here on the members are reached after a suspension, so the provider must outlive the
    // awaited call.
    MediaFetchResult result = MediaRunResults::fetchResult(reply, PlayerScripts::contentProvider(id_));
    noteRunning(result.kind() != MediaFetchResult::Case::notRunning);
    co_return result;
}

MediaCall<MediaActionResult> ScriptedMediaProvider::perform(MediaAction action) {
    // Handled before the maySendScript check, because a launch is wanted exactly when the player
    // is not running.
    if (action.kind() == MediaAction::Case::openApp) {
        if (!isInstalled()) {
            co_return MediaActionResult::failed;
        }
        workspace_.openApplication(bundleIdentifier());
        co_return MediaActionResult::success;
    }
    if (!maySendScript()) {
        co_return MediaActionResult::notRunning;
    }
    std::optional<PlayerScripts::PlayerScript> command = PlayerScripts::commandRequest(id_, action);
    // No script exists for this player and action, so nothing is sent and seenRunning_ keeps its
    // value.
    if (!command) {
        co_return MediaActionResult::failed;
    }
    auto run = runner_->runString(std::move(command->text), std::move(command->cacheKey));
    const AppleScriptTextResult reply = co_await run;
    const MediaActionResult result = MediaRunResults::actionResult(reply);
    // A failed command still counts as a sign that the player runs; only notRunning clears the
    // flag.
    noteRunning(result != MediaActionResult::notRunning);
    co_return result;
}

MediaCall<std::optional<std::string>> ScriptedMediaProvider::fetchArtworkData() {
    if (id_ != MediaProviderID::appleMusic || !maySendScript()) {
        co_return std::nullopt;
    }
    PlayerScripts::PlayerScript query = PlayerScripts::artworkQuery();
    auto run = runner_->runData(std::move(query.text), std::move(query.cacheKey));
    const AppleScriptResult<std::string> reply = co_await run;
    co_return MediaRunResults::artworkData(reply);
}

}  // namespace nimbrel
