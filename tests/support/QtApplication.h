#pragma once

#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>

namespace nimbrel::testing_support {

// The one QGuiApplication of a test program (offscreen in CTest), created on first use.
inline QGuiApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    static auto application = std::make_unique<QGuiApplication>(argc, argv);
    return *application;
}

// Runs the event loop until the condition holds; false when it still does not after `timeoutMs`. The
// limit only keeps a broken test from hanging.
inline bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs = 10000) {
    qtApplication();
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

}  // namespace nimbrel::testing_support
