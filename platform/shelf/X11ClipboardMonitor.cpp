/*
 * Holds the last clipboard content on the main thread and runs a reader only while somebody
 * observes. The first observer starts the reader, whose thread posts each content to the executor;
 * the posted task stores it and notifies. Each observer's closure owns an ObserverHold, whose
 * destruction lowers the count, and the last one gone tears the reader down.
 */
#include "platform/shelf/X11ClipboardMonitor.h"

#include <utility>

#include "platform/clipboard/QtClipboardWriter.h"
#include "platform/shelf/X11ClipboardDisplayName.h"

namespace nimbrel {

// Ties one unit of the observer count to the life of a closure. The reference is weak because a
// closure may be destroyed after the monitor.
struct X11ClipboardMonitor::ObserverHold {
    explicit ObserverHold(WeakReference<X11ClipboardMonitor> owner) : monitor(std::move(owner)) {}
    ObserverHold(const ObserverHold&) = delete;
    ObserverHold& operator=(const ObserverHold&) = delete;
    ~ObserverHold() {
        if (X11ClipboardMonitor* alive = monitor.get()) {
            alive->releaseObserver();
        }
    }
    WeakReference<X11ClipboardMonitor> monitor;
};

std::shared_ptr<X11ClipboardMonitor> X11ClipboardMonitor::create(std::shared_ptr<Executor> mainExecutor,
                                                                 std::chrono::milliseconds requestDeadline) {
    std::optional<std::string> displayName = qtX11DisplayName();
    if (!displayName) {
        return nullptr;
    }
    return std::make_shared<X11ClipboardMonitor>(std::move(mainExecutor), std::move(*displayName), requestDeadline);
}

X11ClipboardMonitor::X11ClipboardMonitor(std::shared_ptr<Executor> mainExecutor, std::string displayName,
                                         std::chrono::milliseconds requestDeadline)
    : mainExecutor_(std::move(mainExecutor)), displayName_(std::move(displayName)), requestDeadline_(requestDeadline) {}

bool X11ClipboardMonitor::writeText(const std::string& text) {
    return QtClipboardWriter().copyPlainText(text);
}

Subscription X11ClipboardMonitor::addChangeObserver(std::function<void()> observer) {
    if (++observerCount_ == 1) {
        // This callback runs on the reader's thread, so it touches only its own captures; the
        // monitor is looked up inside the posted task.
        reader_ =
            X11ClipboardReader::start(displayName_, requestDeadline_,
                                      [executor = mainExecutor_, monitor = lifetime_.weak()](ClipboardContent content) {
                                          executor->post([monitor, content = std::move(content)]() mutable {
                                              if (X11ClipboardMonitor* alive = monitor.get()) {
                                                  alive->receive(std::move(content));
                                              }
                                          });
                                      });
    }
    auto hold = std::make_shared<ObserverHold>(lifetime_.weak());
    // The closure captures the hold without using it: dropping the closure is what releases the
    // observer.
    return observers_.add([hold, observer = std::move(observer)] { observer(); });
}

void X11ClipboardMonitor::receive(ClipboardContent content) {
    if (reader_ == nullptr) {
        return;  // read before the last observer left
    }
    // Content and count change before the notification, so an observer that reads the monitor gets
    // the new values.
    content_ = std::move(content);
    ++changeCount_;
    observers_.notify();
}

void X11ClipboardMonitor::releaseObserver() {
    if (--observerCount_ == 0) {
        // Destroying the reader joins its thread, so this returns only once that thread has ended.
        reader_.reset();
        content_ = {};
    }
}

}  // namespace nimbrel
