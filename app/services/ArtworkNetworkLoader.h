#pragma once

#include <stop_token>

#include <QUrl>

#include "app/services/BoundedArtworkDownload.h"
#include "platform/network/NetworkAccessOnDemand.h"

namespace nimbrel {

// Downloads cover art on the main thread, each request a BoundedArtworkDownload held to the same
// settings, on a connection pool that keeps no cache, made at the first download (most runs play no
// remote artwork: Qt Network is not mapped before then). Tests stand in for the network by overriding
// `download`.
class ArtworkNetworkLoader {
public:
    explicit ArtworkNetworkLoader(ArtworkDownloadSettings settings = {});
    ArtworkNetworkLoader(const ArtworkNetworkLoader&) = delete;
    ArtworkNetworkLoader& operator=(const ArtworkNetworkLoader&) = delete;
    virtual ~ArtworkNetworkLoader() = default;

    const ArtworkDownloadSettings& settings() const { return settings_; }

    // Calls `completion` exactly once, on the main thread (at once for a refused address).
    virtual void download(const QUrl& url, const std::stop_token& token, BoundedArtworkDownload::Completion completion);

private:
    ArtworkDownloadSettings settings_;
    NetworkAccessOnDemand network_;
};

}  // namespace nimbrel
