#include "app/shell/DisplayConnectionWatch.h"

#include <atomic>
#include <utility>

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include "platform/AppLogger.h"
#include "platform/x11/QtX11Connection.h"

namespace nimbrel {

namespace {

// The handler runs on whichever thread logs: it only passes the message on there. What the watch holds
// is used on the main thread, where the watch is made and destroyed.
std::atomic<QtMessageHandler> previousHandler = nullptr;
std::function<void()>* lostHandler = nullptr;

// Qt's X11 platform warns in its default category just before the process ends, whether its own event
// processing or an Xlib call found the connection broken: xcb then reports an error on it. Its warnings of
// its own categories (a shared-memory segment it could not make while it paints, say) come before that
// while it goes on, and so do the program's, which log in categories of their own. The warning's words are
// not read.
bool reportsBrokenConnection(QtMsgType type, const QMessageLogContext& context) {
    return type == QtWarningMsg && qstrcmp(context.category, "default") == 0 && qtX11ConnectionBroken();
}

bool onMainThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Null only while the watch installs itself.
    const QtMessageHandler previous = previousHandler.load();
    if (previous != nullptr) {
        previous(type, context, message);
    }
    if (onMainThread() && lostHandler != nullptr && reportsBrokenConnection(type, context)) {
        // The end runs inside Qt's handler: the lines it logs go to the handler before the watch directly,
        // in the log's format as every other line.
        const DirectLogScope direct(previous);
        (*lostHandler)();
    }
}

}  // namespace

DisplayConnectionWatch::DisplayConnectionWatch(std::function<void()> lost) : lost_(std::move(lost)) {
    lostHandler = &lost_;
    // Qt gives its own handler back when none was installed.
    previousHandler = qInstallMessageHandler(handle);
}

DisplayConnectionWatch::~DisplayConnectionWatch() {
    qInstallMessageHandler(previousHandler.load());
    lostHandler = nullptr;
}

}  // namespace nimbrel
