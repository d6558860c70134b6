#pragma once

#include <memory>
#include <stop_token>

#include "platform/network/NetworkDownloads.h"

namespace nimbrel {

// The downloads of one owner (the release check, the cover art), on a connection pool of their own that
// the first download makes, through the network module it opens if no download did before: a program
// that never downloads maps no Qt Network. Main thread only.
class NetworkAccessOnDemand {
public:
    // Starts `request` (see BoundedDownloader::get). Where the network module cannot be opened,
    // `completion` is called at once with `unavailable`.
    void get(BoundedGetRequest request, const std::stop_token& token, BoundedDownloader::Completion completion);

private:
    std::unique_ptr<BoundedDownloader> downloader_;
};

}  // namespace nimbrel
