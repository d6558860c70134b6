/*
 * Builds a GET request that replaces Qt's default handling of cache, cookies and redirects;
 * sending it is left to the caller.
 */
#include "platform/network/UntrustedGetRequest.h"

namespace nimbrel {

QNetworkRequest untrustedGetRequest(const QUrl& url, const QByteArray& accept,
                                    const std::optional<QSslConfiguration>& ssl) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", accept);
    // Reading and saving are separate settings: AlwaysNetwork alone only skips cached answers, and
    // the reply could still be stored.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    if (ssl) {
        request.setSslConfiguration(*ssl);
    }
    return request;
}

}  // namespace nimbrel
