#include "app/services/ArtworkStore.h"

#include "app/services/ArtworkDecoder.h"
#include "app/services/AwaitedCompletion.h"

namespace nimbrel {

ArtworkStore::ArtworkStore(Executor& mainExecutor, Executor& decodeExecutor,
                           std::shared_ptr<ArtworkNetworkLoader> loader)
    : mainExecutor_(mainExecutor), decodeExecutor_(decodeExecutor), loader_(std::move(loader)) {}

std::optional<QUrl> ArtworkStore::validateArtworkURL(const QString& urlString) const {
    const QUrl url(urlString, QUrl::StrictMode);
    if (!loader_->settings().policy.permits(url)) {
        return std::nullopt;
    }
    return url;
}

TaskHandle ArtworkStore::request(const QString& key, std::optional<QString> urlString, DataFetcher dataFetcher,
                                 Done done) {
    if (const QImage* cached = state_->cache.object(key)) {
        done(*cached);
        return {};
    }
    if (state_->inFlightKeys.contains(key)) {
        done(std::nullopt);
        return {};
    }
    std::optional<QUrl> url;
    if (urlString) {
        url = validateArtworkURL(*urlString);
        if (!url) {
            done(std::nullopt);
            return {};
        }
    }
    state_->inFlightKeys.insert(key);
    return spawn(produce(state_, mainExecutor_, decodeExecutor_, loader_, key, std::move(url), std::move(dataFetcher),
                         std::move(done)));
}

Task ArtworkStore::produce(std::weak_ptr<State> state, Executor& main, Executor& decode,
                           std::shared_ptr<ArtworkNetworkLoader> loader, QString key, std::optional<QUrl> url,
                           DataFetcher dataFetcher, Done done) {
    std::optional<QByteArray> bytes;
    if (url) {
        AwaitedCompletion<ArtworkDownloadResult> download(
            main, [&loader, &url](const std::stop_token& token, auto completion) {
                loader->download(*url, token, std::move(completion));
            });
        const ArtworkDownloadResult downloaded = co_await download;
        if (const auto* body = std::get_if<QByteArray>(&downloaded)) {
            bytes = *body;
        }
    } else {
        AwaitedCompletion<std::optional<QByteArray>> fetch(main, dataFetcher);
        bytes = co_await fetch;
    }
    const std::stop_token token = co_await currentStopToken();
    std::optional<QImage> image;
    if (bytes && !token.stop_requested()) {
        AwaitedCompletion<std::optional<QImage>> decoding(
            main, [&decode, &bytes](const std::stop_token& stop, auto completion) {
                decode.post([stop, completion = std::move(completion), encoded = *bytes] {
                    completion(stop.stop_requested() ? std::nullopt
                                                     : ArtworkDecoder::downsample(encoded, maximumPixelSize));
                });
            });
        image = co_await decoding;
    }
    const auto owner = state.lock();
    if (!owner) {
        co_return;
    }
    owner->inFlightKeys.erase(key);
    if (token.stop_requested()) {
        co_return;
    }
    if (image) {
        owner->cache.insert(key, new QImage(*image));
    }
    done(std::move(image));
}

}  // namespace nimbrel
