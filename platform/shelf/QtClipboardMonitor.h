#pragma once

#include <QObject>

#include "core/concurrency/ObserverList.h"
#include "platform/shelf/ClipboardMonitor.h"

namespace nimbrel {

// The clipboard through Qt, where the program does not run on X11: its change signal announces each
// change; nothing polls. The content is read on the main thread. Needs a QGuiApplication; main thread only.
class QtClipboardMonitor final : public QObject, public ClipboardMonitor {
public:
    QtClipboardMonitor();

    std::uint64_t changeCount() const override { return changeCount_; }
    std::set<std::string> typeNames() const override;
    std::optional<std::string> plainText() const override;
    std::vector<std::string> urls() const override;
    bool writeText(const std::string& text) override;
    [[nodiscard]] Subscription addChangeObserver(std::function<void()> observer) override;

private:
    std::uint64_t changeCount_ = 0;
    ObserverList<void()> observers_;
};

}  // namespace nimbrel
