#pragma once

#include <cstdint>
#include <functional>

#include <QAbstractNativeEventFilter>

namespace nimbrel {

// Tells whether a compositing manager runs on the first screen of Qt's X connection: whether a client owns
// the screen's `_NET_WM_CM_S0` selection, which a compositing manager takes as it starts and holds while it
// runs. Calls `onChange` on the main thread, from Qt's event processing, whenever that turns, while it
// lives. Off X11 none runs and it never calls. Main thread only.
class X11CompositingManagerWatch final : public QAbstractNativeEventFilter {
public:
    explicit X11CompositingManagerWatch(std::function<void()> onChange);
    ~X11CompositingManagerWatch() override;
    X11CompositingManagerWatch(const X11CompositingManagerWatch&) = delete;
    X11CompositingManagerWatch& operator=(const X11CompositingManagerWatch&) = delete;

    bool isRunning() const { return running_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> onChange_;
    std::uint32_t selection_ = 0;
    // The XFixes extension's selection event; 0 while nothing is followed.
    std::uint8_t selectionEvent_ = 0;
    bool running_ = false;
};

}  // namespace nimbrel
