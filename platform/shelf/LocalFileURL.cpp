#include "platform/shelf/LocalFileURL.h"

#include <QByteArray>

namespace nimbrel::LocalFileURL {

QUrl from(const std::filesystem::path& path) {
    const QByteArray bytes = QByteArray::fromStdString(path.native());
    // Escaped as the desktop escapes file URIs (GLib's rule), so that the thumbnail cache's names, the
    // MD5 of the URI, match the ones its thumbnailers wrote.
    return QUrl::fromEncoded(QByteArray("file://") + bytes.toPercentEncoding("/!$&'()*+,;=:@"), QUrl::StrictMode);
}

std::optional<std::filesystem::path> path(const QUrl& url) {
    if (!url.isValid() || !url.isLocalFile()) {
        return std::nullopt;
    }
    if (const QString host = url.host(); !host.isEmpty() && host != QStringLiteral("localhost")) {
        return std::nullopt;
    }
    // The fully encoded path is ASCII; its escapes hold the name's bytes as they are on disk.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!bytes.startsWith('/') || bytes.contains('\0')) {
        return std::nullopt;
    }
    return std::filesystem::path(bytes.toStdString());
}

}  // namespace nimbrel::LocalFileURL
