#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObserverList.h"
#include "platform/shelf/ClipboardContent.h"
#include "platform/shelf/ClipboardMonitor.h"
#include "platform/shelf/X11ClipboardReader.h"

namespace nimbrel {

// The X server's clipboard, read off the main thread: while someone observes it, an X11ClipboardReader
// connects to the display Qt runs on, on its own thread, and reads each new owner's content (each request
// within `requestDeadline`, at most the caps) and hands it to the main executor, where the change count
// rises and the observers hear of it; the readers answer from that last content. An owner that never
// answers delays only its own content, which then reads as empty. A copy back goes through QtClipboardWriter. Main
// thread only.
class X11ClipboardMonitor final : public ClipboardMonitor {
public:
    static constexpr std::chrono::milliseconds defaultRequestDeadline{2000};

    // Nothing when no Qt application runs on X11 (or Qt names no display). Asks the server nothing.
    static std::shared_ptr<X11ClipboardMonitor> create(
        std::shared_ptr<Executor> mainExecutor, std::chrono::milliseconds requestDeadline = defaultRequestDeadline);

    std::uint64_t changeCount() const override { return changeCount_; }
    std::set<std::string> typeNames() const override { return content_.typeNames; }
    std::optional<std::string> plainText() const override { return content_.text; }
    std::vector<std::string> urls() const override { return content_.urls; }
    bool writeText(const std::string& text) override;
    [[nodiscard]] Subscription addChangeObserver(std::function<void()> observer) override;

    X11ClipboardMonitor(std::shared_ptr<Executor> mainExecutor, std::string displayName,
                        std::chrono::milliseconds requestDeadline);

private:
    // Kept by each observer; the last one gone stops the reader.
    struct ObserverHold;

    void receive(ClipboardContent content);
    void releaseObserver();

    std::shared_ptr<Executor> mainExecutor_;
    std::string displayName_;
    std::chrono::milliseconds requestDeadline_;
    std::uint64_t changeCount_ = 0;
    ClipboardContent content_;
    ObserverList<void()> observers_;
    int observerCount_ = 0;
    std::unique_ptr<X11ClipboardReader> reader_;
    LifetimeGuard<X11ClipboardMonitor> lifetime_{this, "X11ClipboardMonitor"};
};

}  // namespace nimbrel
