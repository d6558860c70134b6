#pragma once

#include <cstdint>
#include <functional>

#include <QAbstractNativeEventFilter>

namespace nimbrel {

// Whether a compositing manager runs on the screen of Qt's connection: one owns the screen's
// _NET_WM_CM_S<n> selection while it runs. Told by the server (XFixes) when the owner changes, so a
// compositor that starts or ends while the program runs calls `onChange` on the main thread, from Qt's
// event processing. Without X11 or XFixes nothing is known to run and nothing is told. Main thread only.
class X11CompositorMonitor final : public QAbstractNativeEventFilter {
public:
    explicit X11CompositorMonitor(std::function<void()> onChange);
    ~X11CompositorMonitor() override;
    X11CompositorMonitor(const X11CompositorMonitor&) = delete;
    X11CompositorMonitor& operator=(const X11CompositorMonitor&) = delete;

    bool compositing() const { return compositing_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> onChange_;
    std::uint32_t selection_ = 0;
    std::uint8_t firstXFixesEvent_ = 0;
    bool watching_ = false;
    bool compositing_ = false;
};

}  // namespace nimbrel
