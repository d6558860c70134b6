#pragma once

#include <functional>

#include <QAbstractNativeEventFilter>

class QWidget;

namespace nimbrel {

// Tells when another program destroys the native window of one of this program's top-level widgets (as
// `xdotool windowclose` does). Qt is not told: it keeps the widget as shown on a window the X server no
// longer has, and showing it again shows nothing. Calls `onDestroyed` on the main thread, from Qt's event
// processing, while it lives. Does nothing off X11. Main thread only; the widget outlives the watch.
class X11WindowDestroyWatch final : public QAbstractNativeEventFilter {
public:
    X11WindowDestroyWatch(const QWidget& window, std::function<void()> onDestroyed);
    ~X11WindowDestroyWatch() override;
    X11WindowDestroyWatch(const X11WindowDestroyWatch&) = delete;
    X11WindowDestroyWatch& operator=(const X11WindowDestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QWidget& window_;
    std::function<void()> onDestroyed_;
    bool following_ = false;
};

}  // namespace nimbrel
