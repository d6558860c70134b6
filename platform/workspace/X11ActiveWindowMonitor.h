#pragma once

#include <cstdint>
#include <functional>

#include <QAbstractNativeEventFilter>

namespace nimbrel {

// Tells when the desktop's active window changes, or when the active window's state changes (it goes
// full-screen or leaves it), as the window manager announces them on the root window. Calls `onChange`
// on the main thread, from Qt's event processing, while it lives. Does nothing off X11 or without a
// window manager that announces the active window. Main thread only.
class X11ActiveWindowMonitor final : public QAbstractNativeEventFilter {
public:
    explicit X11ActiveWindowMonitor(std::function<void()> onChange);
    ~X11ActiveWindowMonitor() override;
    X11ActiveWindowMonitor(const X11ActiveWindowMonitor&) = delete;
    X11ActiveWindowMonitor& operator=(const X11ActiveWindowMonitor&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Follows the state of the window that is active now, and no longer that of the one before.
    void watchActiveWindow();

    std::function<void()> onChange_;
    std::uint32_t root_ = 0;
    std::uint32_t activeWindowAtom_ = 0;
    std::uint32_t stateAtom_ = 0;
    // The active window whose property changes this monitor selected; 0 for none.
    std::uint32_t watched_ = 0;
};

}  // namespace nimbrel
