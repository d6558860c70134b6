#pragma once

#include <chrono>
#include <optional>
#include <stop_token>

#include <QByteArray>
#include <QUrl>

#include "platform/network/NetworkAccessOnDemand.h"
#include "platform/updates/ReleaseManifestClient.h"
#include "platform/updates/UpdateServiceAddresses.h"

namespace nimbrel {

// What the manifest download is held to. The product's values are the defaults; tests shorten the
// time-outs, name their server's port and trust their own certificate.
struct ManifestDownloadSettings {
    ManifestAddressRule addresses{};
    // The longest wait for more data, and for the whole transfer (never more than 20 s).
    std::chrono::milliseconds requestTimeout{15'000};
    std::chrono::milliseconds resourceTimeout{20'000};
    // Certificates in PEM, the only ones trusted; absent: the system's, read at the first request.
    std::optional<QByteArray> trustedCertificates{};

    // The whole transfer's bound: the resource time-out when positive and under 20 s, else 20 s.
    std::chrono::milliseconds transferBound() const;
};

// The release service over the network: each fetch a bounded download of its manifest address.
class NetworkReleaseManifestClient final : public ReleaseManifestClient {
public:
    explicit NetworkReleaseManifestClient(QUrl endpoint = UpdateService::manifestURL(),
                                          ManifestDownloadSettings settings = {});
    void fetch(const std::stop_token& token, Completion completion) override;

private:
    NetworkAccessOnDemand network_;
    QUrl endpoint_;
    ManifestDownloadSettings settings_;
};

namespace ManifestDownload {

// One GET of the release manifest on the main thread, completed exactly once. Only a permitted endpoint
// is asked ("Accept: application/json", no cache, no cookies); each redirect hop is followed only when it
// stays on https, the endpoint's host and the standard port, without credentials. The answer must come
// from such an address with status 200 (else `serverUnavailable`), the type "application/json", a
// "Content-Length" (when sent) of 0 to 262144, and a body of at most 262144 bytes; every other break is
// `invalidResponse`. Connection, TLS and time-out failures are `unreachable`, and so is a stop request on
// `token` (made on the main thread).
void start(NetworkAccessOnDemand& network, const QUrl& endpoint, const ManifestDownloadSettings& settings,
           const std::stop_token& token, ReleaseManifestClient::Completion completion);

}  // namespace ManifestDownload

}  // namespace nimbrel
