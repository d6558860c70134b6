#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <QRect>

#include <xcb/xcb.h>

#include "platform/x11/QtX11Connection.h"

namespace nimbrel {

// A keyboard grab of another client (a screen locker, a menu of another program), on a connection of its
// own, held from its making to its end when the server grants it.
class AnotherClientsKeyboardGrab {
public:
    AnotherClientsKeyboardGrab() : connection_(xcb_connect(nullptr, nullptr)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_grab_keyboard_reply_t* const reply = xcb_grab_keyboard_reply(
            connection_,
            xcb_grab_keyboard(connection_, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        held_ = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
    }
    // Ended before it returns, so that the next request of any client finds the keyboard free.
    ~AnotherClientsKeyboardGrab() {
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        xcb_disconnect(connection_);
    }
    AnotherClientsKeyboardGrab(const AnotherClientsKeyboardGrab&) = delete;
    AnotherClientsKeyboardGrab& operator=(const AnotherClientsKeyboardGrab&) = delete;

    bool held() const { return held_; }

private:
    xcb_connection_t* connection_;
    bool held_ = false;
};

// Whether another client can grab the keyboard now.
inline bool keyboardIsFree() {
    return AnotherClientsKeyboardGrab().held();
}

// A window of another program, on a connection of its own, mapped as it is made: a window manager takes it
// in and, as with a window the person just started, gives it the focus. It counts the keys pressed in it.
class AnotherClientsWindow {
public:
    enum class State { normal, fullScreen };

    explicit AnotherClientsWindow(const QRect& geometry, State state = State::normal)
        : connection_(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root,
                          static_cast<std::int16_t>(geometry.x()), static_cast<std::int16_t>(geometry.y()),
                          static_cast<std::uint16_t>(geometry.width()), static_cast<std::uint16_t>(geometry.height()),
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        constexpr std::string_view wmClass("another\0Another\0", 16);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
        if (state == State::fullScreen) {
            const xcb_atom_t fullScreen = internX11Atom(connection_, "_NET_WM_STATE_FULLSCREEN");
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_,
                                internX11Atom(connection_, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &fullScreen);
        }
        xcb_map_window(connection_, window_);
        roundTrip();
    }
    ~AnotherClientsWindow() { xcb_disconnect(connection_); }
    AnotherClientsWindow(const AnotherClientsWindow&) = delete;
    AnotherClientsWindow& operator=(const AnotherClientsWindow&) = delete;

    // Takes the focus itself, as a window does where no window manager runs.
    void takeFocus() const {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
        roundTrip();
    }
    xcb_window_t id() const { return window_; }

    // The keys pressed in the window so far.
    int keyPresses() {
        while (xcb_generic_event_t* const event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS) ++keyPresses_;
            std::free(event);
        }
        return keyPresses_;
    }

private:
    // Returns once the server has handled every request sent before.
    void roundTrip() const {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    int keyPresses_ = 0;
};

}  // namespace nimbrel
