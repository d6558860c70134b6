/*
 * Fetches a release manifest with one bounded GET and hands its bytes, unparsed, or an
 * UpdateCheckFailure to the completion. The endpoint and the stop token are checked before the
 * network is used. The same address rule then judges redirect targets and the address that
 * answered, each against the original endpoint. The head check records why it refused an answer in
 * a value shared with the final callback, since the transfer's own result says only that the head
 * was refused.
 */
#include "platform/updates/ManifestDownload.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/updates/ReleaseManifest.h"

namespace nimbrel {

namespace {

constexpr std::chrono::milliseconds longestTransfer{20'000};
constexpr qint64 maximumBodySize = static_cast<qint64>(maximumManifestBytes);

// A "Content-Length" the manifest may carry: trimmed, decimal digits only, 0 to the body limit.
bool isAcceptableLength(const QByteArray& header) {
    const QByteArray value = header.trimmed();
    // Seven digits reach 9,999,999 at most, so the conversion below cannot overflow. A sign, an
    // inner space or a list such as "12,12" is refused, and so is a longer value padded with
    // zeros.
    if (value.isEmpty() || value.size() > 7 ||
        !std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    return value.toLongLong() <= maximumBodySize;
}

bool isJSONType(const QByteArray& header) {
    // Parameters are cut off before comparing: "Application/JSON; charset=utf-8" is cut at index
    // 16 and matches once lowered. An empty header does not match.
    const qsizetype parameters = header.indexOf(';');
    return header.left(parameters < 0 ? header.size() : parameters).trimmed().toLower() == "application/json";
}

// The failure the answer's head shows, if any.
std::optional<UpdateCheckFailure> judgeManifestHead(const BoundedGetHead& head, const ManifestAddressRule& addresses,
                                                    const QUrl& endpoint) {
    if (!addresses.permitsResponse(head.url, endpoint)) return UpdateCheckFailure::invalidResponse;
    // Judged before the length and the type, so a 404 with an HTML page is reported as
    // serverUnavailable and not as invalidResponse.
    if (head.status != 200) return UpdateCheckFailure::serverUnavailable;
    // A missing length passes here; the request's maximumBodyBytes still bounds the body.
    if (head.contentLength && !isAcceptableLength(*head.contentLength)) return UpdateCheckFailure::invalidResponse;
    if (!isJSONType(head.contentType)) return UpdateCheckFailure::invalidResponse;
    return std::nullopt;
}

// Translates the transfer's failure into the update check's own. `headFailure` matters only for
// refusedHead. With no default case, the compiler can warn when a new enumerator is left out; the
// cases that break become invalidResponse.
UpdateCheckFailure manifestFailureOf(BoundedGetFailure failure, UpdateCheckFailure headFailure) {
    switch (failure) {
    case BoundedGetFailure::refusedHead:
        return headFailure;
    case BoundedGetFailure::unavailable:
        return UpdateCheckFailure::downloadsUnavailable;
    case BoundedGetFailure::timedOut:
    case BoundedGetFailure::transferFailed:
    case BoundedGetFailure::cancelled:
        return UpdateCheckFailure::unreachable;
    case BoundedGetFailure::refusedRedirect:
    case BoundedGetFailure::bodyTooLarge:
    case BoundedGetFailure::noFinalAnswer:
        break;
    }
    return UpdateCheckFailure::invalidResponse;
}

}  // namespace

NetworkReleaseManifestClient::NetworkReleaseManifestClient(QUrl endpoint, ManifestDownloadSettings settings)
    : endpoint_(std::move(endpoint)), settings_(std::move(settings)) {}

void NetworkReleaseManifestClient::fetch(const std::stop_token& token, Completion completion) {
    ManifestDownload::start(network_, endpoint_, settings_, token, std::move(completion));
}

std::chrono::milliseconds ManifestDownloadSettings::transferBound() const {
    // A timeout of zero or less means none was set, and the 20 s limit applies. A set one can only
    // shorten it: 5 s stays 5 s, 60 s becomes 20 s.
    return resourceTimeout > std::chrono::milliseconds::zero() ? std::min(resourceTimeout, longestTransfer)
                                                               : longestTransfer;
}

void ManifestDownload::start(NetworkAccessOnDemand& network, const QUrl& endpoint,
                             const ManifestDownloadSettings& settings, const std::stop_token& token,
                             ReleaseManifestClient::Completion completion) {
    // Comes before the stop check, so a forbidden endpoint is reported as insecureEndpoint even
    // when a stop was requested. Both early failures call the completion before start returns.
    if (!settings.addresses.permitsEndpoint(endpoint)) {
        completion(UpdateCheckFailure::insecureEndpoint);
        return;
    }
    if (token.stop_requested()) {
        completion(UpdateCheckFailure::unreachable);
        return;
    }
    // Why the head was refused, when it was.
    auto headFailure = std::make_shared<UpdateCheckFailure>(UpdateCheckFailure::invalidResponse);
    // The callbacks hold copies of the address rule and the endpoint, because start's reference
    // parameters may be gone by the time they run.
    BoundedGetRequest request{
        .url = endpoint,
        .accept = "application/json",
        .followsRedirect = [addresses = settings.addresses,
                            endpoint](const QUrl& target) { return addresses.permitsResponse(target, endpoint); },
        .acceptsHead =
            [addresses = settings.addresses, endpoint, headFailure](const BoundedGetHead& head) {
                const std::optional<UpdateCheckFailure> failure = judgeManifestHead(head, addresses, endpoint);
                // Must be stored before the head is refused: the completion reads it to tell, for
                // instance, a bad status from a wrong type.
                if (failure) *headFailure = *failure;
                return !failure;
            },
        .maximumBodyBytes = maximumBodySize,
        .deadline = settings.transferBound(),
        .stallTimeout = settings.requestTimeout,
        .trustedCertificates = settings.trustedCertificates,
    };
    network.get(std::move(request), token,
                [headFailure, completion = std::move(completion)](const BoundedGetResult& result) {
                    if (const auto* body = std::get_if<QByteArray>(&result)) {
                        completion(body->toStdString());
                    } else {
                        completion(manifestFailureOf(std::get<BoundedGetFailure>(result), *headFailure));
                    }
                });
}

}  // namespace nimbrel
