#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QCache>
#include <QImage>
#include <QString>

#include "app/services/ArtworkNetworkLoader.h"
#include "app/services/MediaArtworkLoader.h"
#include "core/concurrency/Executor.h"

namespace nimbrel {

// The cover art of the media source's tracks, as thumbnails of at most 128 pixels on the longer side,
// on the main thread. A request is answered from a cache of the 16 latest thumbnails, or produced once
// at a time per key: downloaded from the artwork URL through the loader (refused addresses fetch
// nothing), or, without a URL, from the data fetcher (Music's cover bytes), then decoded on the decode
// executor and cached. Failures are not remembered, so a later request tries again. A request whose
// task is cancelled while it is produced (a new track, a stop) yields none and caches nothing: the
// download under way is aborted through the task's stop token, and bytes that arrive anyway are not
// decoded.
class ArtworkStore final : public MediaArtworkLoader {
public:
    static constexpr int maximumPixelSize = 128;
    static constexpr int cacheCount = 16;

    // `mainExecutor` runs on the main thread and, like the loader, outlives the store's requests;
    // `decodeExecutor` runs elsewhere and is held until close().
    ArtworkStore(Executor& mainExecutor, std::shared_ptr<Executor> decodeExecutor,
                 std::shared_ptr<ArtworkNetworkLoader> loader);

    // The thumbnail for `trackKey`: from the cache at once (also for a cancelled task); none at once
    // while the task is cancelled, the key is being produced or the policy refuses `url`; else produced.
    MediaCall<std::optional<QImage>> artwork(std::string trackKey, std::optional<std::string> url,
                                             DataFetcher dataFetcher) override;
    void removeAllCachedImages() override;

    // Decodes nothing more, for the rest of the store's life: the decode executor is let go, so one with
    // a thread of its own runs what was posted to it and is joined here when the store held it last.
    // Requests still answer from the cache; those that would decode yield none.
    void close();

private:
    struct State {
        QCache<QString, QImage> cache{cacheCount};
        std::set<QString> inFlightKeys;
        std::shared_ptr<Executor> decodeExecutor;
    };
    // Holds a key in the in-flight set for as long as it lives.
    class Production;

    static MediaCall<std::optional<QImage>> produce(std::shared_ptr<State> state, Executor& main,
                                                    std::shared_ptr<ArtworkNetworkLoader> loader, QString key,
                                                    std::optional<std::string> urlString, DataFetcher dataFetcher);
    static MediaCall<std::optional<QByteArray>> download(Executor& main, std::shared_ptr<ArtworkNetworkLoader> loader,
                                                         QUrl url);
    static MediaCall<std::optional<QImage>> decode(Executor& main, Executor& decodeExecutor, QByteArray bytes);

    std::shared_ptr<State> state_;
    Executor& mainExecutor_;
    std::shared_ptr<ArtworkNetworkLoader> loader_;
};

}  // namespace nimbrel
