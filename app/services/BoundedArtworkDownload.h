#pragma once

#include <functional>
#include <stop_token>

#include <QUrl>

#include "app/services/ArtworkDownloadResult.h"
#include "platform/network/NetworkAccessOnDemand.h"

namespace nimbrel::BoundedArtworkDownload {

using Completion = std::function<void(ArtworkDownloadResult)>;

// One cover-art GET on the main thread, completed exactly once: with the body, or with the first
// failure found. Only an allowed address is requested ("Accept: image/*", no cache, no cookies); each
// redirect is followed only when the policy permits its target; only status 200 from a permitted final
// address is accepted, an announced length over the cap is refused at once and a body is read no
// further than the cap; the time-out bounds the whole transfer, a stalled server included. A stop
// request on `token` (made on the main thread) aborts it with `cancelled`.
void start(NetworkAccessOnDemand& network, const QUrl& url, const ArtworkDownloadSettings& settings,
           const std::stop_token& token, Completion completion);

}  // namespace nimbrel::BoundedArtworkDownload
