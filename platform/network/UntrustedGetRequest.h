#pragma once

#include <optional>

#include <QByteArray>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

namespace nimbrel {

// A GET of `url` for a download that trusts nothing it is not told to: "Accept" as given, no cache read
// or written, no cookies sent or kept, and every redirect handed to the download to judge (it emits
// `redirectAllowed()` for the hops it accepts). TLS verification is `ssl`'s, or the system's default
// when there is none.
QNetworkRequest untrustedGetRequest(const QUrl& url, const QByteArray& accept,
                                    const std::optional<QSslConfiguration>& ssl);

}  // namespace nimbrel
