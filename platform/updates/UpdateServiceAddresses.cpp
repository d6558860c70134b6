/*
 * Builds the release service's addresses from one host name and judges which addresses may be
 * used. The manifest and product addresses are resolved against the base, so a change of host
 * moves both, and the second download host with them. A refused download link falls back to the
 * product's page, while the manifest rule only answers yes or no.
 */
#include "platform/updates/UpdateServiceAddresses.h"

#include "core/updates/UpdateServiceHost.h"

namespace nimbrel {

QUrl UpdateService::baseURL() {
    QUrl base;
    base.setScheme(QStringLiteral("https"));
    base.setHost(QString::fromUtf8(updateServiceHost.data(), static_cast<qsizetype>(updateServiceHost.size())));
    base.setPath(QStringLiteral("/"));
    return base;
}

QUrl UpdateService::manifestURL() {
    return baseURL().resolved(QUrl(QStringLiteral("v1/app/latest")));
}

QUrl UpdateService::productPage() {
    return baseURL().resolved(QUrl(QStringLiteral("nimbrel/")));
}

const QStringList& UpdateService::downloadHosts() {
    static const QStringList hosts{QStringLiteral("downloads.nimbrel.app"), baseURL().host()};
    return hosts;
}

QUrl UpdateService::trustedDownloadURL(const std::optional<QString>& text) {
    if (!text) return productPage();
    const QUrl url(*text, QUrl::StrictMode);
    // QUrl lower-cases the scheme it parses, so the scheme is compared as the text wrote it.
    const bool trusted = url.isValid() && text->startsWith(QStringLiteral("https:")) &&
                         downloadHosts().contains(url.host().toLower()) && url.userName().isEmpty() &&
                         url.password().isEmpty() && (url.port() == -1 || url.port() == 443);
    return trusted ? url : productPage();
}

// A port of -1 means the URL names none. With `standardPort` at 8443, a URL that spells out 443 is
// refused, while one without a port still passes.
bool ManifestAddressRule::permitsEndpoint(const QUrl& url) const {
    return url.isValid() && url.scheme().toLower() == QStringLiteral("https") && !url.host().isEmpty() &&
           url.userName().isEmpty() && url.password().isEmpty() && (url.port() == -1 || url.port() == standardPort);
}

bool ManifestAddressRule::permitsResponse(const QUrl& url, const QUrl& endpoint) const {
    return permitsEndpoint(url) && url.host().toLower() == endpoint.host().toLower();
}

}  // namespace nimbrel
