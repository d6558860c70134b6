// Another program's copy, for the clipboard history's tests on X11: it puts one kind of content on the
// clipboard of the X server named by DISPLAY, prints "ready" once it owns the clipboard, and holds it until
// its standard input closes.
//
//     clipboard_owner text|image|password|files|link|fileurls <text, path or URL>
//
// "files" copies as file managers do; "link" puts the URL alone (no text) in the content's URL list, as
// a browser's link copy reaches the desktop; "fileurls" the file's URL alone.
#include <cstdio>
#include <string>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSocketNotifier>
#include <QUrl>

#include <unistd.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: clipboard_owner text|image|password|files|link|fileurls <text, path or URL>\n", stderr);
        return 2;
    }
    const std::string kind = argv[1];
    const QString payload = QString::fromLocal8Bit(argv[2]);
    auto* data = new QMimeData;
    if (kind == "text") {
        data->setText(payload);
    } else if (kind == "image") {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
    } else if (kind == "password") {
        data->setText(payload);
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArray("secret"));
    } else if (kind == "files") {
        const QUrl file = QUrl::fromLocalFile(payload);
        data->setUrls({file});
        data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + file.toEncoded());
        data->setText(payload);
    } else if (kind == "link") {
        data->setUrls({QUrl(payload)});
    } else if (kind == "fileurls") {
        data->setUrls({QUrl::fromLocalFile(payload)});
    } else {
        return 2;
    }
    QGuiApplication::clipboard()->setMimeData(data);
    std::puts("ready");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            QGuiApplication::quit();
        }
    });
    return QGuiApplication::exec();
}
