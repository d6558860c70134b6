/*
 * Writes timestamped lines for the steps of the program's start to standard error when an
 * environment variable turns them on. Marks are written directly by the caller, except the first
 * paint, which a temporary event filter on the application object catches and marks.
 */
#include "platform/StartSteps.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace nimbrel::StartSteps {

namespace {

// Marks the first paint the application delivers, then leaves; a run that ends before it paints
// deletes it with the application.
class FirstPaintMark final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            mark("first paint");
            // Removed at once so that later paints are not marked; deletion is deferred because
            // this object's own method is still running.
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        // The event is only watched; returning true would keep the paint from its widget.
        return false;
    }
};

}  // namespace

bool enabled() {
    static const bool on = [] {
        const char* value = std::getenv("NIMBREL_START_STEPS");
        return value != nullptr && std::atoi(value) != 0;
    }();
    return on;
}

void mark(std::string_view step) {
    if (!enabled()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "start step %lld %.*s\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                 static_cast<int>(step.size()), step.data());
    std::fflush(stderr);
}

void markFirstPaint() {
    if (!enabled() || QCoreApplication::instance() == nullptr) {
        return;
    }
    QCoreApplication::instance()->installEventFilter(new FirstPaintMark(QCoreApplication::instance()));
}

}  // namespace nimbrel::StartSteps
