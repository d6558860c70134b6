#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QAbstractNativeEventFilter>

#include "core/concurrency/Executor.h"
#include "platform/hotkey/GlobalKeyGrabClient.h"

struct xcb_connection_t;

namespace nimbrel {

// The hot key on an X11 desktop: a passive grab of the key on the root window, on Qt's own connection,
// once for each state of Caps Lock and Num Lock. The server refuses a combination another client
// grabbed (that is `inUse`). Presses are read by a native event filter, installed while listening, and
// reach the listener through the main executor. The destructor releases the grab and removes the
// filter. Main thread only.
class X11GlobalKeyGrabClient final : public GlobalKeyGrabClient, private QAbstractNativeEventFilter {
public:
    static constexpr const char* name = "X11 key grab";

    // Nothing when Qt does not run on X11.
    static std::unique_ptr<X11GlobalKeyGrabClient> create(std::shared_ptr<Executor> mainExecutor);
    ~X11GlobalKeyGrabClient() override;
    X11GlobalKeyGrabClient(const X11GlobalKeyGrabClient&) = delete;
    X11GlobalKeyGrabClient& operator=(const X11GlobalKeyGrabClient&) = delete;

    KeyGrabResult grab(const HotKeyCombination& combination) override;
    void release() override;
    void listen(std::function<void()> onPress) override;
    void stopListening() override;
    bool isListening() const override { return onPress_ != nullptr; }

private:
    // A combination as the server knows it.
    struct Grab {
        std::uint8_t keycode = 0;
        std::uint16_t modifiers = 0;
    };

    X11GlobalKeyGrabClient(xcb_connection_t* connection, std::uint32_t root, std::shared_ptr<Executor> mainExecutor);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void ungrab(const Grab& grab);

    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::shared_ptr<Executor> mainExecutor_;
    std::optional<Grab> grabbed_;
    // Shared with the presses on their way to the main executor; reset when listening stops.
    std::shared_ptr<std::function<void()>> onPress_;
};

}  // namespace nimbrel
