/*
 * Adapts the player client's completion-style requests to awaitable calls. Each method wraps its
 * request in a lambda and passes it to awaited, whose coroutine sends it once a task awaits the
 * call and returns the value given to done.
 */
#include "app/services/MprisMediaProvider.h"

#include <utility>

#include "app/services/AwaitedCompletion.h"

namespace nimbrel {

namespace {

// The value a request hands its completion, awaited by the calling task.
template <typename Value>
MediaCall<Value> awaited(Executor& mainExecutor, typename AwaitedCompletion<Value>::Start request) {
    // The request is taken by value because the coroutine starts suspended: a reference to the
    // caller's temporary lambda would dangle by the time this line runs.
    AwaitedCompletion<Value> completion(mainExecutor, std::move(request));
    co_return co_await completion;
}

}  // namespace

MprisMediaProvider::MprisMediaProvider(std::shared_ptr<const MprisPlayerClient> player, Executor& mainExecutor)
    : player_(std::move(player)), mainExecutor_(mainExecutor) {}

MediaCall<MediaFetchResult> MprisMediaProvider::fetchSnapshot() {
    // The lambda shares ownership of the client, so a pending call does not depend on the provider
    // staying alive.
    return awaited<MediaFetchResult>(mainExecutor_, [player = player_](const std::stop_token& token, auto done) {
        player->fetchSnapshot(token, std::move(done));
    });
}

MediaCall<MediaActionResult> MprisMediaProvider::perform(MediaAction action) {
    return awaited<MediaActionResult>(mainExecutor_,
                                      [player = player_, action](const std::stop_token& token, auto done) {
                                          player->perform(action, token, std::move(done));
                                      });
}

MediaCall<std::optional<std::string>> MprisMediaProvider::fetchArtworkData() {
    return awaited<std::optional<std::string>>(mainExecutor_,
                                               [player = player_](const std::stop_token& token, auto done) {
                                                   player->fetchArtworkData(token, std::move(done));
                                               });
}

}  // namespace nimbrel
