#pragma once

#include <functional>

#include <QAbstractNativeEventFilter>

namespace nimbrel {

// Tells when a key grab of another client takes a key press that would have reached this program: the X
// server moves the keyboard from the program's focused window to a grab (a FocusOut in the grab mode) while
// a key other than a modifier is down, as when the window manager's binding of Alt+Space or Alt+Tab answers
// the press. A grab made while no such key is down (a screen locker's, the window manager moving a window)
// is not reported. Calls `onTaken` on the main thread, from Qt's event processing, while it lives. Off X11
// it never calls. Main thread only.
class X11TakenKeyPressWatch final : public QAbstractNativeEventFilter {
public:
    explicit X11TakenKeyPressWatch(std::function<void()> onTaken);
    ~X11TakenKeyPressWatch() override;
    X11TakenKeyPressWatch(const X11TakenKeyPressWatch&) = delete;
    X11TakenKeyPressWatch& operator=(const X11TakenKeyPressWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Whether a key that is not a modifier is down now, as the server says.
    bool keyOtherThanAModifierIsDown() const;

    std::function<void()> onTaken_;
    bool following_ = false;
};

}  // namespace nimbrel
