#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QUrl>

namespace nimbrel {

// The maker's release service: where the manifest is asked for, the product's page, and the hosts a
// release may be downloaded from.
namespace UpdateService {

// "https://releases.nimbrel.app/".
QUrl baseURL();
// The manifest: the base with "v1/app/latest".
QUrl manifestURL();
// The product's page: the base with "nimbrel/"; where a download link that is not trusted leads instead.
QUrl productPage();
// The two hosts releases are downloaded from (lower case).
const QStringList& downloadHosts();

// The address a user may be sent to for `text`: the text's own URL when it is "https" (as written), on a
// download host (any case), without user or password and on no port or 443; the product's page otherwise.
QUrl trustedDownloadURL(const std::optional<QString>& text);

}  // namespace UpdateService

// Which addresses the manifest download may ask and accept answers from: https (any case), a host, no
// user or password, and no port or the standard one. A response or redirect must also stay on the
// endpoint's host (compared in lower case). Tests name their server's port as the standard one.
struct ManifestAddressRule {
    int standardPort = 443;

    bool permitsEndpoint(const QUrl& url) const;
    bool permitsResponse(const QUrl& url, const QUrl& endpoint) const;
};

}  // namespace nimbrel
