#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

namespace nimbrel {

// A GET of `url` for a download that trusts nothing it is not told to: "Accept" as given, no cache read
// or written, no cookies sent or kept, and every redirect handed to the download to judge (it emits
// `redirectAllowed()` for the hops it accepts). TLS verification is `ssl`'s.
QNetworkRequest untrustedGetRequest(const QUrl& url, const QByteArray& accept, const QSslConfiguration& ssl);

}  // namespace nimbrel
