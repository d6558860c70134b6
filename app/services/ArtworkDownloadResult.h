#pragma once

#include <chrono>
#include <optional>
#include <variant>

#include <QByteArray>

#include "app/services/ArtworkURLPolicy.h"
#include "core/media/ArtworkByteLimit.h"

namespace nimbrel {

// Why a cover-art download gave no body.
enum class ArtworkDownloadFailure {
    // The address is not https on an allowed host; nothing was sent.
    disallowedURL,
    // A redirect led to an address that is not allowed; it was not followed.
    disallowedRedirect,
    // Not an HTTP answer of status 200 from an allowed address, or one announcing more than the cap.
    invalidResponse,
    // The body grew past the cap.
    responseTooLarge,
    // The time-out passed before the body was complete.
    timedOut,
    // Any other network or TLS failure.
    networkFailed,
    // The waiting task was cancelled.
    cancelled,
};

// The body, at most the cap, or why there is none.
using ArtworkDownloadResult = std::variant<QByteArray, ArtworkDownloadFailure>;

// What a download is held to. The product's values are the defaults; tests shorten the time-out, name
// their own hosts and trust their own certificate.
struct ArtworkDownloadSettings {
    ArtworkURLPolicy policy{};
    qint64 maximumByteCount = static_cast<qint64>(maximumArtworkByteCount);
    // For the connection and the whole transfer.
    std::chrono::milliseconds timeout{10'000};
    // Certificates in PEM, the only ones trusted; absent: the system's, read at the first download.
    std::optional<QByteArray> trustedCertificates{};
};

}  // namespace nimbrel
