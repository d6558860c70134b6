// Another program's window that takes file drops, for the shelf's drag-out tests on X11: a window at the
// given place on the X server named by DISPLAY that accepts dragged files with the given action. It
// prints "ready" once it is on screen, "over" the first time each drag of files moves over it, and for each
// drop "dropped" followed by one line per URI of the drop's "text/uri-list" and "end". It runs until its
// standard input closes.
//
//     drop_target copy|move <x> <y> <width> <height>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

namespace {

void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class DropTarget final : public QWidget {
public:
    explicit DropTarget(Qt::DropAction action) : action_(action) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { take(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (!take(*event) || over_) return;
        over_ = true;
        say("over");
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { over_ = false; }
    void dropEvent(QDropEvent* event) override {
        over_ = false;
        if (!event->mimeData()->hasFormat(QStringLiteral("text/uri-list"))) return;
        event->setDropAction(action_);
        event->accept();
        say("dropped");
        for (const QByteArray& line : event->mimeData()->data(QStringLiteral("text/uri-list")).split('\n')) {
            const QByteArray uri = line.trimmed();
            if (!uri.isEmpty()) say(uri);
        }
        say("end");
    }

private:
    bool take(QDragMoveEvent& event) {
        if (!event.mimeData()->hasFormat(QStringLiteral("text/uri-list"))) return false;
        event.setDropAction(action_);
        event.accept();
        return true;
    }

    Qt::DropAction action_;
    bool over_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    if (argc != 6) {
        std::fputs("usage: drop_target copy|move <x> <y> <width> <height>\n", stderr);
        return 2;
    }
    const std::string action = argv[1];
    if (action != "copy" && action != "move") return 2;
    DropTarget window(action == "move" ? Qt::MoveAction : Qt::CopyAction);
    window.setGeometry(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    window.show();
    QTimer exposed;
    QObject::connect(&exposed, &QTimer::timeout, &application, [&] {
        if (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) return;
        exposed.stop();
        say("ready");
    });
    exposed.start(10);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) QApplication::quit();
    });
    return QApplication::exec();
}
