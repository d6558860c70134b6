/*
 * Makes the downloader at the first request and hands it that request and the later ones, or
 * reports failure through the completion.
 */
#include "platform/network/NetworkAccessOnDemand.h"

#include <utility>

#include "platform/network/NetworkModule.h"

namespace nimbrel {

void NetworkAccessOnDemand::get(BoundedGetRequest request, const std::stop_token& token,
                                BoundedDownloader::Completion completion) {
    // A failed attempt leaves the pointer null, so the next call tries again.
    if (!downloader_) {
        if (NetworkDownloads* const downloads = NetworkModule::downloads()) downloader_ = downloads->makeDownloader();
    }
    if (!downloader_) {
        completion(BoundedGetFailure::unavailable);
        return;
    }
    downloader_->get(std::move(request), token, std::move(completion));
}

}  // namespace nimbrel
