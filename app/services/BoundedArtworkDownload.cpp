/*
 * Runs one cover-art request through the bounded GET and turns its outcome into an
 * ArtworkDownloadResult. The address policy is applied three times: in start before anything is
 * sent, to each redirect target the client asks about, and to the final address in
 * acceptsArtworkHead. The callbacks hold copies of the policy and settings, so the caller's
 * settings need not outlive start.
 */
#include "app/services/BoundedArtworkDownload.h"

#include <utility>

namespace nimbrel::BoundedArtworkDownload {

namespace {

bool acceptsArtworkHead(const BoundedGetHead& head, const ArtworkDownloadSettings& settings) {
    bool announced = false;
    // A missing header becomes an empty array, which does not parse and leaves announced false, so
    // a body of unknown length passes here and is bounded by maximumBodyBytes instead. With a cap
    // of 1000, an announced 1000 passes and 1001 is refused.
    const qint64 length = head.contentLength.value_or(QByteArray()).trimmed().toLongLong(&announced);
    return head.status == 200 && settings.policy.permits(head.url) &&
           !(announced && length > settings.maximumByteCount);
}

ArtworkDownloadFailure artworkFailureOf(BoundedGetFailure failure) {
    switch (failure) {
    case BoundedGetFailure::refusedRedirect:
        return ArtworkDownloadFailure::disallowedRedirect;
    case BoundedGetFailure::bodyTooLarge:
        return ArtworkDownloadFailure::responseTooLarge;
    case BoundedGetFailure::timedOut:
        return ArtworkDownloadFailure::timedOut;
    case BoundedGetFailure::transferFailed:
    case BoundedGetFailure::unavailable:
        return ArtworkDownloadFailure::networkFailed;
    case BoundedGetFailure::cancelled:
        return ArtworkDownloadFailure::cancelled;
    // Both leave the switch for the shared invalidResponse below.
    case BoundedGetFailure::refusedHead:
    case BoundedGetFailure::noFinalAnswer:
        break;
    }
    return ArtworkDownloadFailure::invalidResponse;
}

}  // namespace

void start(NetworkAccessOnDemand& network, const QUrl& url, const ArtworkDownloadSettings& settings,
           const std::stop_token& token, Completion completion) {
    // The address is judged before the token, so a disallowed address reports disallowedURL even
    // when a stop was already requested. Both early exits call completion before start returns, so
    // the caller must be ready for that.
    if (!settings.policy.permits(url)) {
        completion(ArtworkDownloadFailure::disallowedURL);
        return;
    }
    if (token.stop_requested()) {
        completion(ArtworkDownloadFailure::cancelled);
        return;
    }
    BoundedGetRequest request{
        .url = url,
        .accept = "image/*",
        .followsRedirect = [policy = settings.policy](const QUrl& target) { return policy.permits(target); },
        .acceptsHead = [settings](const BoundedGetHead& head) { return acceptsArtworkHead(head, settings); },
        .maximumBodyBytes = settings.maximumByteCount,
        .deadline = settings.timeout,
        .stallTimeout = std::nullopt,
        .trustedCertificates = settings.trustedCertificates,
    };
    network.get(std::move(request), token, [completion = std::move(completion)](const BoundedGetResult& result) {
        if (const auto* body = std::get_if<QByteArray>(&result)) {
            completion(*body);
        } else {
            completion(artworkFailureOf(std::get<BoundedGetFailure>(result)));
        }
    });
}

}  // namespace nimbrel::BoundedArtworkDownload
