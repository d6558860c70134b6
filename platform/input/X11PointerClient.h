#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include <QAbstractNativeEventFilter>

#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObserverList.h"
#include "platform/input/PointerClient.h"

struct xcb_connection_t;

namespace nimbrel {

// The pointer on an X11 desktop. Moves and presses come from the input extension's raw events on the
// root window, read on Qt's own connection as they arrive, so nothing runs while the pointer rests and
// the raw events are selected only while someone observes. Each event asks the server once where the
// pointer is; a press also asks which windows are under it, down from the root, until one of the
// program's own (made on Qt's connection) or none is found. Main thread only.
class X11PointerClient final : public PointerClient, private QAbstractNativeEventFilter {
public:
    // Nothing when Qt does not run on X11 or the server lacks the input extension's second version.
    static std::unique_ptr<X11PointerClient> create();
    ~X11PointerClient() override;
    X11PointerClient(const X11PointerClient&) = delete;
    X11PointerClient& operator=(const X11PointerClient&) = delete;

    Point location() const override;
    [[nodiscard]] Subscription observe(std::function<void(const PointerActivity&)> observer) override;

private:
    X11PointerClient(xcb_connection_t* connection, std::uint32_t root, std::uint8_t inputOpcode);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool pointerIsOnOwnWindow() const;
    void observerRemoved();
    void selectRawEvents(bool selected);

    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::uint8_t inputOpcode_;
    std::size_t observerCount_ = 0;
    ObserverList<void(const PointerActivity&)> observers_;
    // Each observer's removal, which may come after this client is gone, holds it through this.
    LifetimeGuard<X11PointerClient> lifetime_{this, "X11PointerClient"};
};

}  // namespace nimbrel
