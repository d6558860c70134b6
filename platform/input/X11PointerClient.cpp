#include "platform/input/X11PointerClient.h"

#include <optional>
#include <utility>

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <QCursor>
#include <QGuiApplication>

#include "platform/screens/ScreenSpace.h"
#include "platform/x11/QtX11Connection.h"

namespace nimbrel {

namespace {

// An event mask for one device group, as XISelectEvents takes it: a header and one word of bits.
struct RawEventMask {
    xcb_input_event_mask_t header;
    std::uint32_t bits;
};

bool selectOnRoot(xcb_connection_t* connection, std::uint32_t root, std::uint32_t bits) {
    RawEventMask mask{.header = {.deviceid = XCB_INPUT_DEVICE_ALL_MASTER, .mask_len = 1}, .bits = bits};
    const xcb_void_cookie_t cookie = xcb_input_xi_select_events_checked(connection, root, 1, &mask.header);
    const X11Reply<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
    return error == nullptr;
}

// Buttons 4 to 7 are the wheel's turns and tilts.
std::optional<PointerButton> pressedButton(std::uint32_t detail) {
    switch (detail) {
    case 1:
        return PointerButton::left;
    case 2:
        return PointerButton::middle;
    case 3:
        return PointerButton::right;
    case 4:
    case 5:
    case 6:
    case 7:
        return std::nullopt;
    default:
        return PointerButton::other;
    }
}

// How deep the windows under the pointer are followed: a window manager's frame and a tray's window
// stand between the root and a program's window, seldom more.
constexpr int windowDepthFollowed = 16;

}  // namespace

std::unique_ptr<X11PointerClient> X11PointerClient::create() {
    const std::optional<QtX11Connection> x11 = qtX11Connection();
    if (!x11) {
        return nullptr;
    }
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(x11->connection, &xcb_input_id);
    // An empty selection is refused by a server (or a Qt) that does not speak the second version.
    if (input == nullptr || input->present == 0 || !selectOnRoot(x11->connection, x11->root, 0)) {
        return nullptr;
    }
    return std::unique_ptr<X11PointerClient>(new X11PointerClient(x11->connection, x11->root, input->major_opcode));
}

X11PointerClient::X11PointerClient(xcb_connection_t* connection, std::uint32_t root, std::uint8_t inputOpcode)
    : connection_(connection), root_(root), inputOpcode_(inputOpcode) {
    qGuiApp->installNativeEventFilter(this);
}

X11PointerClient::~X11PointerClient() {
    if (qGuiApp == nullptr) {
        return;  // Qt's connection, and its filters, are gone already.
    }
    if (observerCount_ > 0) {
        selectRawEvents(false);
    }
    qGuiApp->removeNativeEventFilter(this);
}

Point X11PointerClient::location() const {
    return ScreenSpace::current().toGlobal(QPointF(QCursor::pos()));
}

Subscription X11PointerClient::observe(std::function<void(const PointerActivity&)> observer) {
    if (observerCount_++ == 0) {
        selectRawEvents(true);
    }
    // The list destroys the observer, and with it the probe, when the subscription goes.
    std::shared_ptr<void> probe(nullptr, [owner = lifetime_.weak()](void*) {
        if (X11PointerClient* const client = owner.get()) {
            client->observerRemoved();
        }
    });
    return observers_.add([observer = std::move(observer), probe = std::move(probe)](const PointerActivity& activity) {
        observer(activity);
    });
}

void X11PointerClient::observerRemoved() {
    if (--observerCount_ == 0) {
        selectRawEvents(false);
    }
}

void X11PointerClient::selectRawEvents(bool selected) {
    selectOnRoot(connection_, root_,
                 selected ? XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS : 0);
}

bool X11PointerClient::pointerIsOnOwnWindow() const {
    // The identifiers of the windows a connection makes share its base, under the setup's mask.
    const xcb_setup_t* const setup = xcb_get_setup(connection_);
    std::uint32_t window = root_;
    for (int depth = 0; depth < windowDepthFollowed; ++depth) {
        const X11Reply<xcb_query_pointer_reply_t> reply(
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, window), nullptr));
        if (reply == nullptr || reply->child == XCB_WINDOW_NONE) {
            return false;
        }
        window = reply->child;
        if ((window & ~setup->resource_id_mask) == setup->resource_id_base) {
            return true;
        }
    }
    return false;
}

bool X11PointerClient::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_ge_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC || event->extension != inputOpcode_) {
        return false;
    }
    PointerActivity activity;
    if (event->event_type == XCB_INPUT_RAW_MOTION) {
        activity.kind = PointerActivity::Kind::moved;
    } else if (event->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
        const auto* press = static_cast<const xcb_input_raw_button_press_event_t*>(message);
        const std::optional<PointerButton> button = pressedButton(press->detail);
        if (!button) {
            return false;
        }
        activity.kind = PointerActivity::Kind::buttonPressed;
        activity.button = *button;
        activity.onOwnWindow = pointerIsOnOwnWindow();
    } else {
        return false;
    }
    activity.location = location();
    observers_.notify(activity);
    return false;
}

}  // namespace nimbrel
