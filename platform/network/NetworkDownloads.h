#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <variant>

#include <QByteArray>
#include <QUrl>

namespace nimbrel {

// The program's downloads, which only the network module (network/) carries out with Qt Network: the
// program opens the module at its first download (NetworkModule), so that Qt Network and the TLS, proxy,
// Kerberos and compression libraries it brings are not mapped when it starts. Main thread only.

// The head of an answer that is no redirect, for the request to judge.
struct BoundedGetHead {
    int status = 0;
    // The address that answered, after the redirects followed.
    QUrl url;
    // "Content-Length" as sent; none when it was not.
    std::optional<QByteArray> contentLength;
    // "Content-Type" as sent; empty when it was not.
    QByteArray contentType;
};

// Why a download gave no body.
enum class BoundedGetFailure {
    // A redirect the request does not follow.
    refusedRedirect,
    // An answer whose head the request refused.
    refusedHead,
    // The body grew past the request's limit.
    bodyTooLarge,
    // The whole transfer's deadline, or the longest wait for more data, passed.
    timedOut,
    // A failure of the connection, TLS or the protocol.
    transferFailed,
    // No download can be made: the network module is missing or was refused (the log says why).
    unavailable,
    // The transfer ended without an answer other than a redirect.
    noFinalAnswer,
    // A stop request.
    cancelled,
};

// The whole body, or why there is none.
using BoundedGetResult = std::variant<QByteArray, BoundedGetFailure>;

// One GET that trusts nothing it is not told to: "Accept" as given, no cache read or written, no cookies
// sent or kept, each redirect followed only when the request says so, the body read no further than its
// limit and the whole transfer bounded.
struct BoundedGetRequest {
    QUrl url;
    QByteArray accept;
    // Whether a redirect to `target` (resolved against the address that sent it) is followed.
    std::function<bool(const QUrl& target)> followsRedirect;
    // Whether the answer is read on: asked once, at the head of the first answer that is no redirect.
    std::function<bool(const BoundedGetHead& head)> acceptsHead;
    qint64 maximumBodyBytes = 0;
    // The whole transfer's bound.
    std::chrono::milliseconds deadline{0};
    // The longest wait for more data; none: only the deadline.
    std::optional<std::chrono::milliseconds> stallTimeout;
    // Certificates in PEM, the only ones trusted (a test's own server); none: the system's, read at the
    // first request.
    std::optional<QByteArray> trustedCertificates;
};

// Carries out downloads on one connection pool of its own. It must outlive the downloads it started.
class BoundedDownloader {
public:
    using Completion = std::function<void(BoundedGetResult)>;

    virtual ~BoundedDownloader() = default;
    // Starts `request`; `completion` is called exactly once, on the main thread (at once when `token`
    // was already stopped). A stop request on `token`, made on the main thread, ends it `cancelled`.
    virtual void get(BoundedGetRequest request, const std::stop_token& token, Completion completion) = 0;
};

// What the module makes. It lives as long as the process.
class NetworkDownloads {
public:
    virtual std::unique_ptr<BoundedDownloader> makeDownloader() = 0;

protected:
    ~NetworkDownloads() = default;
};

// The module's one exported function, by this name: its downloads.
using NetworkDownloadsFactory = NetworkDownloads*();
inline constexpr const char* networkDownloadsFactoryName = "nimbrel_network_downloads";

}  // namespace nimbrel
