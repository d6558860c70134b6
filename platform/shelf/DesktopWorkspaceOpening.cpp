/*
 * Turns paths into file URLs and hands them to the desktop. Revealing does not wait for the file
 * manager: the call goes out on the session bus, a watcher takes the reply, and an error reply
 * leads to enclosingFolders, whose results are opened one by one. An empty list sends nothing.
 */
#include "platform/shelf/DesktopWorkspaceOpening.h"

#include <algorithm>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include "platform/dbus/DBusAsyncCall.h"
#include "platform/shelf/LocalFileURL.h"

namespace nimbrel {

bool DesktopWorkspaceOpening::open(const std::filesystem::path& file) {
    return QDesktopServices::openUrl(LocalFileURL::from(file));
}

void DesktopWorkspaceOpening::activateFileViewerSelecting(const std::vector<std::filesystem::path>& files) {
    if (files.empty()) {
        return;
    }
    QStringList uris;
    for (const auto& file : files) {
        uris.push_back(QString::fromLatin1(LocalFileURL::from(file).toEncoded()));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    // The watcher is a child of this object and the handler is tied to it too, so neither outlives
    // it.
    auto* watcher = new QDBusPendingCallWatcher(dbusAsyncCall(sessionBus_->connection(), call), this);
    // The files are captured by value because the caller's list may be gone when the reply comes.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [files](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (!QDBusPendingReply<>(*finished).isError()) {
            return;
        }
        for (const auto& folder : enclosingFolders(files)) {
            QDesktopServices::openUrl(LocalFileURL::from(folder));
        }
    });
}

std::vector<std::filesystem::path> DesktopWorkspaceOpening::enclosingFolders(
    const std::vector<std::filesystem::path>& files) {
    std::vector<std::filesystem::path> folders;
    for (const auto& file : files) {
        auto folder = file.parent_path();
        // Folders are compared as written, without asking the file system: /a/x, /b/y and /a/z
        // give /a, /b.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(std::move(folder));
        }
    }
    return folders;
}

}  // namespace nimbrel
