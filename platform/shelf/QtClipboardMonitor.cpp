/*
 * Counts the clipboard's changes from Qt's signal and reads the content anew at each call, keeping
 * no copy. The count rises before the observers are told, so an observer that asks for it sees the
 * new value. Without a clipboard nothing is connected: the count stays at zero and the reads come
 * back empty.
 */
#include "platform/shelf/QtClipboardMonitor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "platform/clipboard/QtClipboardWriter.h"

namespace nimbrel {

QtClipboardMonitor::QtClipboardMonitor() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return;
    }
    connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        // Qt sends the same signal for the mouse selection, which must not count as a copy.
        if (mode != QClipboard::Clipboard) {
            return;
        }
        ++changeCount_;
        observers_.notify();
    });
}

std::set<std::string> QtClipboardMonitor::typeNames() const {
    std::set<std::string> names;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr) {
        return names;
    }
    for (const QString& format : data->formats()) {
        names.insert(format.toStdString());
    }
    return names;
}

std::optional<std::string> QtClipboardMonitor::plainText() const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr || !data->hasText()) {
        return std::nullopt;
    }
    std::string text = data->text().toStdString();
    // Measured in UTF-8 bytes, not characters, and refused whole rather than cut: 400,000
    // characters of three bytes make 1,200,000, above the 1,048,576 allowed.
    if (text.size() > maximumTextBytes) {
        return std::nullopt;
    }
    return text;
}

std::vector<std::string> QtClipboardMonitor::urls() const {
    std::vector<std::string> result;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr || !data->hasUrls()) {
        return result;
    }
    for (const QUrl& url : data->urls()) {
        // The cap counts the URLs kept, so the invalid ones skipped below do not use it up.
        if (result.size() == maximumURLCount) {
            break;
        }
        if (url.isValid()) {
            result.push_back(url.toEncoded().toStdString());
        }
    }
    return result;
}

bool QtClipboardMonitor::writeText(const std::string& text) {
    return QtClipboardWriter().copyPlainText(text);
}

Subscription QtClipboardMonitor::addChangeObserver(std::function<void()> observer) {
    return observers_.add(std::move(observer));
}

}  // namespace nimbrel
