/*
 * Produces thumbnails in one coroutine, produce(), which goes from the cache through the fetch to
 * the decode and back to the cache. download() and decode() wrap callback work in
 * AwaitedCompletion, which resumes them on the main executor. The cache, the in-flight keys and
 * the decode executor sit in a shared State that a running request keeps alive, even past the
 * store.
 */
#include "app/services/ArtworkStore.h"

#include <utility>

#include "app/services/ArtworkDecoder.h"
#include "app/services/AwaitedCompletion.h"

namespace nimbrel {

class ArtworkStore::Production {
public:
    Production(std::shared_ptr<State> state, QString key) : state_(std::move(state)), key_(std::move(key)) {
        state_->inFlightKeys.insert(key_);
    }
    Production(const Production&) = delete;
    Production& operator=(const Production&) = delete;
    // Erasing in the destructor covers each way out of produce(), so a failed or cancelled request
    // does not leave its key blocked.
    ~Production() { state_->inFlightKeys.erase(key_); }

private:
    std::shared_ptr<State> state_;
    QString key_;
};

ArtworkStore::ArtworkStore(Executor& mainExecutor, std::shared_ptr<Executor> decodeExecutor,
                           std::shared_ptr<ArtworkNetworkLoader> loader)
    : state_(std::make_shared<State>()), mainExecutor_(mainExecutor), loader_(std::move(loader)) {
    state_->decodeExecutor = std::move(decodeExecutor);
}

MediaCall<std::optional<QImage>> ArtworkStore::artwork(std::string trackKey, std::optional<std::string> url,
                                                       DataFetcher dataFetcher) {
    return produce(state_, mainExecutor_, loader_, QString::fromStdString(trackKey), std::move(url),
                   std::move(dataFetcher));
}

void ArtworkStore::removeAllCachedImages() {
    state_->cache.clear();
}

void ArtworkStore::close() {
    state_->decodeExecutor.reset();
}

MediaCall<std::optional<QImage>> ArtworkStore::produce(std::shared_ptr<State> state, Executor& main,
                                                       std::shared_ptr<ArtworkNetworkLoader> loader, QString key,
                                                       std::optional<std::string> urlString, DataFetcher dataFetcher) {
    // Copied out before the first suspension, as the cache owns the pointer and may drop the image
    // later.
    if (const QImage* cached = state->cache.object(key)) {
        co_return *cached;
    }
    const std::stop_token token = co_await currentStopToken();
    if (token.stop_requested() || state->inFlightKeys.contains(key)) {
        co_return std::nullopt;
    }
    std::optional<QUrl> url;
    if (urlString) {
        url = QUrl(QString::fromStdString(*urlString), QUrl::StrictMode);
        if (!loader->settings().policy.permits(*url)) {
            co_return std::nullopt;
        }
    }
    // Nothing suspends between the in-flight check and this line, so two requests cannot both
    // claim one key.
    const Production production(state, key);
    std::optional<QByteArray> bytes;
    if (url) {
        auto downloading = download(main, loader, *url);
        bytes = co_await downloading;
    } else {
        auto fetch = dataFetcher();
        const std::optional<std::string> fetched = co_await fetch;
        if (fetched) {
            bytes = QByteArray::fromStdString(*fetched);
        }
    }
    // Things may have changed during the wait: the task may be cancelled, or close() may have let
    // go of the executor that is dereferenced below.
    if (!bytes || token.stop_requested() || !state->decodeExecutor) {
        co_return std::nullopt;
    }
    auto decoding = decode(main, *state->decodeExecutor, std::move(*bytes));
    std::optional<QImage> image = co_await decoding;
    if (!image || token.stop_requested()) {
        co_return std::nullopt;
    }
    // The cache takes ownership of the new image. Each counts as cost 1, so a seventeenth key
    // pushes out the least recently used.
    state->cache.insert(key, new QImage(*image));
    co_return image;
}

MediaCall<std::optional<QByteArray>> ArtworkStore::download(Executor& main,
                                                            std::shared_ptr<ArtworkNetworkLoader> loader, QUrl url) {
    // The captured references point at this coroutine's own parameters, which live in its frame
    // while it is parked.
    AwaitedCompletion<ArtworkDownloadResult> downloading(
        main, [&loader, &url](const std::stop_token& token, auto completion) {
            loader->download(url, token, std::move(completion));
        });
    ArtworkDownloadResult downloaded = co_await downloading;
    if (auto* body = std::get_if<QByteArray>(&downloaded)) {
        co_return std::move(*body);
    }
    co_return std::nullopt;
}

MediaCall<std::optional<QImage>> ArtworkStore::decode(Executor& main, Executor& decodeExecutor, QByteArray bytes) {
    AwaitedCompletion<std::optional<QImage>> decoding(main, [&decodeExecutor, &bytes](const std::stop_token& token,
                                                                                      auto completion) {
        decodeExecutor.post([token, completion = std::move(completion), encoded = std::move(bytes)] {
            // Checked when the job's turn comes, so one cancelled in the queue skips the decode.
            // The completion is called either way, or the awaiting task would never resume.
            completion(token.stop_requested() ? std::nullopt : ArtworkDecoder::downsample(encoded, maximumPixelSize));
        });
    });
    co_return co_await decoding;
}

}  // namespace nimbrel
