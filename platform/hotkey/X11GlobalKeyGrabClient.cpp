/*
 * Turns a key combination into passive grabs on the X root window and hands its presses to a
 * listener. grab() translates the key code to a keycode of the server's keyboard, asks for one
 * grab per lock state and records the combination in grabbed_. nativeEventFilter() compares key
 * presses with that record and posts the listener to the main executor. Grabbing and listening are
 * independent of each other, so a press is reported only while both are in effect.
 */
#include "platform/hotkey/X11GlobalKeyGrabClient.h"

#include <array>
#include <utility>
#include <vector>

#include <QCoreApplication>

#include <xcb/xcb.h>

#include "core/settings/HotKeyFormatting.h"
#include "platform/hotkey/X11KeySymbols.h"
#include "platform/x11/QtX11Connection.h"
#include "platform/x11/X11Requests.h"

namespace nimbrel {

namespace {

// Num Lock is the second modifier on the keyboards X servers set up.
constexpr std::uint16_t numLockMask = XCB_MOD_MASK_2;
// Every state of the lock keys: the combination is grabbed once for each.
constexpr std::array<std::uint16_t, 4> lockStates{0, XCB_MOD_MASK_LOCK, numLockMask, XCB_MOD_MASK_LOCK | numLockMask};
// The modifiers a combination is made of; the others (lock keys, buttons) do not change which it is.
constexpr std::uint16_t combinationModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                                               XCB_MOD_MASK_4;

// Alt is the first modifier and Super the fourth.
std::uint16_t x11Modifiers(std::uint32_t mask) {
    // Shift with Alt gives 1 | 8 = 9; the lock states then make it 9, 11, 25 and 27 in the four
    // grabs.
    std::uint16_t modifiers = 0;
    if ((mask & HotKeyModifier::shift) != 0) {
        modifiers |= XCB_MOD_MASK_SHIFT;
    }
    if ((mask & HotKeyModifier::control) != 0) {
        modifiers |= XCB_MOD_MASK_CONTROL;
    }
    if ((mask & HotKeyModifier::alt) != 0) {
        modifiers |= XCB_MOD_MASK_1;
    }
    if ((mask & HotKeyModifier::super) != 0) {
        modifiers |= XCB_MOD_MASK_4;
    }
    return modifiers;
}

}  // namespace

std::unique_ptr<X11GlobalKeyGrabClient> X11GlobalKeyGrabClient::create(std::shared_ptr<Executor> mainExecutor) {
    const std::optional<QtX11Connection> x11 = qtX11Connection();
    if (!x11) {
        return nullptr;
    }
    return std::unique_ptr<X11GlobalKeyGrabClient>(
        new X11GlobalKeyGrabClient(x11->connection, x11->root, std::move(mainExecutor)));
}

X11GlobalKeyGrabClient::X11GlobalKeyGrabClient(xcb_connection_t* connection, std::uint32_t root,
                                               std::shared_ptr<Executor> mainExecutor)
    : connection_(connection), root_(root), mainExecutor_(std::move(mainExecutor)) {}

X11GlobalKeyGrabClient::~X11GlobalKeyGrabClient() {
    if (QCoreApplication::instance() == nullptr) {
        return;  // Qt's connection, its grabs and its filters are gone already.
    }
    release();
    stopListening();
}

KeyGrabResult X11GlobalKeyGrabClient::grab(const HotKeyCombination& combination) {
    const std::optional<std::uint32_t> symbol = x11KeySymbol(combination.keyCode);
    const std::optional<std::uint8_t> keycode = symbol ? x11KeycodeOf(connection_, *symbol) : std::nullopt;
    if (!keycode) {
        return {KeyGrabResult::Status::failed, 0};
    }
    const Grab wanted{*keycode, x11Modifiers(combination.modifiers)};
    // All the requests go out before any answer is awaited. The checked form keeps each error for
    // xcb_request_check() below instead of putting it among the events Qt reads.
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint16_t lockState : lockStates) {
        // Asynchronous modes let keyboard and pointer events flow on during a press; a synchronous
        // grab would freeze them until xcb_allow_events().
        cookies.push_back(xcb_grab_key_checked(connection_, 1, root_, wanted.modifiers | lockState, wanted.keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    KeyGrabResult result;
    for (const xcb_void_cookie_t cookie : cookies) {
        x11::ReplyPointer<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
        // Every cookie is checked even after a failure, but the first error decides the result.
        if (error && result.status == KeyGrabResult::Status::grabbed) {
            result = error->error_code == XCB_ACCESS ? KeyGrabResult{KeyGrabResult::Status::inUse, XCB_ACCESS}
                                                     : KeyGrabResult{KeyGrabResult::Status::failed, error->error_code};
        }
    }
    if (result.status != KeyGrabResult::Status::grabbed) {
        // Only this client's own grabs are released: another client's stays where it is.
        ungrab(wanted);
        return result;
    }
    // This replaces the record without ungrabbing what it held, which is why the caller must
    // release an earlier combination first.
    grabbed_ = wanted;
    return result;
}

void X11GlobalKeyGrabClient::release() {
    if (grabbed_) {
        ungrab(*grabbed_);
        grabbed_.reset();
    }
}

void X11GlobalKeyGrabClient::ungrab(const Grab& grab) {
    for (const std::uint16_t lockState : lockStates) {
        // The server matches an ungrab by exact keycode and modifiers, so the same four masks as
        // in grab() are needed.
        x11::settle(connection_, xcb_ungrab_key_checked(connection_, grab.keycode, root_, grab.modifiers | lockState));
    }
}

void X11GlobalKeyGrabClient::listen(std::function<void()> onPress) {
    // The filter is installed only on the first call; calling listen() again just replaces the
    // function.
    if (!onPress_) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // A new shared pointer is made rather than the old function overwritten: presses already
    // posted hold a weak reference to the old one and then call nothing.
    onPress_ = std::make_shared<std::function<void()>>(std::move(onPress));
}

void X11GlobalKeyGrabClient::stopListening() {
    if (onPress_) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        onPress_.reset();
    }
}

bool X11GlobalKeyGrabClient::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !grabbed_) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events made with SendEvent; the low seven hold the type.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) {
        return false;
    }
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    // With Shift and Alt grabbed, a press under Num Lock has state 1 | 8 | 16 = 25; the mask
    // leaves 9, which matches.
    if (press->detail != grabbed_->keycode || (press->state & combinationModifiers) != grabbed_->modifiers) {
        return false;
    }
    mainExecutor_->post([onPress = std::weak_ptr(onPress_)] {
        // The lock keeps the function alive while it runs, even if it calls stopListening()
        // itself.
        if (const auto handler = onPress.lock()) {
            (*handler)();
        }
    });
    // True ends the event's handling here, so Qt does not also deliver it as an ordinary key
    // press.
    return true;
}

}  // namespace nimbrel
