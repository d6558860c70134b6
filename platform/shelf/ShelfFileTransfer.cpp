/*
 * Packs the files into one QMimeData, for a drag or for copyToClipboard, which adds the mark of
 * the program's own copy and then reads the clipboard back, since setting it reports no result.
 */
#include "platform/shelf/ShelfFileTransfer.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include "platform/clipboard/ClipboardWriter.h"
#include "platform/shelf/LocalFileURL.h"

namespace nimbrel::ShelfFileTransfer {
namespace {

constexpr auto copiedFilesType = "x-special/gnome-copied-files";

}  // namespace

QMimeData* mimeData(const std::vector<std::filesystem::path>& files) {
    QList<QUrl> urls;
    QStringList paths;
    QByteArray copiedFiles("copy");
    for (const auto& file : files) {
        // The URLs carry the names' bytes as they are; the plain text can only show them.
        const QUrl url = LocalFileURL::from(file);
        urls.push_back(url);
        paths.push_back(QFile::decodeName(file.c_str()));
        copiedFiles.append('\n').append(url.toEncoded());
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setData(QString::fromLatin1(copiedFilesType), copiedFiles);
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

bool copyToClipboard(const std::vector<std::filesystem::path>& files) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    QMimeData* data = mimeData(files);
    // Taken before the handover: from then on the clipboard owns the data and may delete it.
    const QList<QUrl> written = data->urls();
    data->setData(QString::fromUtf8(ClipboardWriter::originMimeType.data(),
                                    static_cast<qsizetype>(ClipboardWriter::originMimeType.size())),
                  QByteArray("1"));
    clipboard->setMimeData(data);  // the clipboard takes ownership
    const QMimeData* held = clipboard->mimeData();
    return held != nullptr && held->urls() == written;
}

}  // namespace nimbrel::ShelfFileTransfer
