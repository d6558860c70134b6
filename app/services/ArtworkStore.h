#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QString>

#include "app/services/ArtworkNetworkLoader.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/Task.h"

namespace nimbrel {

// The cover art of the media source's tracks, as thumbnails of at most 128 pixels on the longer side,
// on the main thread. A request is answered from a cache of the 16 latest thumbnails, or produced once
// at a time per key: downloaded from the artwork URL through the loader (refused addresses fetch
// nothing), or, without a URL, from the data fetcher (Music's cover bytes), then decoded on the decode
// executor and cached. Failures are not remembered, so a later request tries again.
class ArtworkStore {
public:
    static constexpr int maximumPixelSize = 128;
    static constexpr int cacheCount = 16;

    using Done = std::function<void(std::optional<QImage>)>;
    // Hands the cover's bytes (none when there are none) to its completion exactly once, on any thread.
    using DataFetcher =
        std::function<void(const std::stop_token&, std::function<void(std::optional<QByteArray>)>)>;

    // The executors and the loader must outlive the store's requests; `mainExecutor` runs on the main
    // thread, `decodeExecutor` elsewhere.
    ArtworkStore(Executor& mainExecutor, Executor& decodeExecutor, std::shared_ptr<ArtworkNetworkLoader> loader);

    // Calls `done` on the main thread with the thumbnail for `key`, or none: at once from the cache, at
    // once with none while the key is being produced, else once produced. Cancelling the returned
    // handle (or dropping it) drops the request: `done` is not called and nothing is cached.
    [[nodiscard]] TaskHandle request(const QString& key, std::optional<QString> urlString, DataFetcher dataFetcher,
                                     Done done);

    // The address to download for `urlString`: none when it does not parse or the policy refuses it.
    std::optional<QUrl> validateArtworkURL(const QString& urlString) const;

private:
    struct State {
        QCache<QString, QImage> cache{cacheCount};
        std::set<QString> inFlightKeys;
    };

    static Task produce(std::weak_ptr<State> state, Executor& main, Executor& decode,
                        std::shared_ptr<ArtworkNetworkLoader> loader, QString key, std::optional<QUrl> url,
                        DataFetcher dataFetcher, Done done);

    std::shared_ptr<State> state_ = std::make_shared<State>();
    Executor& mainExecutor_;
    Executor& decodeExecutor_;
    std::shared_ptr<ArtworkNetworkLoader> loader_;
};

}  // namespace nimbrel
