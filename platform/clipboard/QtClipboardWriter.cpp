/*
 * Puts text and origin type on the desktop clipboard as one QMimeData, then reads the clipboard
 * back to learn the outcome.
 */
#include "platform/clipboard/QtClipboardWriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace nimbrel {

bool QtClipboardWriter::copyPlainText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    const QString written = QString::fromStdString(text);
    auto* data = new QMimeData;
    data->setText(written);
    data->setData(QString::fromUtf8(originMimeType.data(), static_cast<qsizetype>(originMimeType.size())),
                  QByteArray("1"));
    clipboard->clear();
    clipboard->setMimeData(data);  // the clipboard takes ownership
    // Setting the data returns no result, so the text now held is compared with the text written.
    const QMimeData* held = clipboard->mimeData();
    return held != nullptr && held->text() == written;
}

}  // namespace nimbrel
