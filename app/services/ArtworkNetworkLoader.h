#pragma once

#include <stop_token>

#include <QUrl>

#include "app/services/BoundedArtworkDownload.h"
#include "platform/network/NetworkAccessOnDemand.h"

namespace nimbrel {

// Downloads cover art on the main thread, each request a BoundedArtworkDownload held to the same
// settings, on a network access manager that keeps no cache, made at the first download (making one
// costs the start some milliseconds, and most runs play no remote artwork). Tests stand in for the
// network by overriding `download`.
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
