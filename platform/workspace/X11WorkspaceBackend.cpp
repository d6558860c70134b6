/*
 * Caches the application in front and the current desktop, both read from X properties with
 * blocking requests. After the first reads in the constructor, a PropertyNotify on the root window
 * makes the event filter read the value concerned again, compare it with the cache, and call the
 * handler only on a difference. A read that fails yields an empty value, which is compared and
 * stored like any other.
 */
#include "platform/workspace/X11WorkspaceBackend.h"

#include <cstring>
#include <string_view>
#include <utility>

#include <xcb/xcb.h>
#include <QGuiApplication>

namespace nimbrel {

namespace {

// Longer WM_CLASS values than this are refused rather than read on.
constexpr std::uint32_t maximumClassBytes = 1024;

using PropertyReply = X11Reply<xcb_get_property_reply_t>;

// A window that is gone answers with an error, taken here rather than left to Qt's error log.
PropertyReply readProperty(xcb_connection_t* connection, std::uint32_t window, std::uint32_t atom, std::uint32_t type,
                           std::uint32_t maximumBytes) {
    // X counts the length in 32-bit units, so 4 bytes become 1 unit and 1028 become 257. A maximum
    // that is not a multiple of 4 would be rounded down.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, atom, type, 0, maximumBytes / 4);
    xcb_generic_error_t* error = nullptr;
    PropertyReply reply(xcb_get_property_reply(connection, cookie, &error));
    const X11Reply<xcb_generic_error_t> failure(error);
    return reply;
}

// The first 32-bit item of a property of the given type; nothing when it is missing or malformed.
std::optional<std::uint32_t> readCardinal(xcb_connection_t* connection, std::uint32_t window, std::uint32_t atom,
                                          std::uint32_t type) {
    const PropertyReply reply = readProperty(connection, window, atom, type, 4);
    // A missing property is answered with no type, and one of another type with its real type and
    // no data, so a reply alone does not prove that there is a value to copy.
    if (!reply || reply->type != type || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
    return value;
}

// Adds property changes to what this connection hears of the root window, keeping what Qt selected.
void selectRootPropertyChanges(const QtX11Connection& x11) {
    const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(x11.connection, x11.root);
    const X11Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(x11.connection, cookie, nullptr));
    // Setting an event mask replaces this connection's whole selection on the window, so the new
    // bit is added to the mask already in force.
    const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x11.connection, x11.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x11.connection);
}

}  // namespace

std::unique_ptr<X11WorkspaceBackend> X11WorkspaceBackend::create(EventHandler onEvent) {
    const std::optional<QtX11Connection> x11 = qtX11Connection();
    if (!x11) {
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<X11WorkspaceBackend>(new X11WorkspaceBackend(*x11, std::move(onEvent)));
}

X11WorkspaceBackend::X11WorkspaceBackend(QtX11Connection x11, EventHandler onEvent)
    : x11_(x11),
      onEvent_(std::move(onEvent)),
      activeWindowAtom_(internX11Atom(x11.connection, "_NET_ACTIVE_WINDOW")),
      currentDesktopAtom_(internX11Atom(x11.connection, "_NET_CURRENT_DESKTOP")) {
    // Selecting comes before the first reads: a change made after a read then queues an event,
    // which the event loop delivers once the filter is installed. In the other order, such a
    // change could go unnoticed until the next one.
    selectRootPropertyChanges(x11_);
    frontmost_ = readFrontmostApplication();
    desktop_ = readCurrentDesktop();
    qGuiApp->installNativeEventFilter(this);
}

X11WorkspaceBackend::~X11WorkspaceBackend() {
    // The application object may be gone before this backend, and then there is no filter to
    // remove.
    if (qGuiApp != nullptr) {
        qGuiApp->removeNativeEventFilter(this);
    }
}

std::optional<std::string> X11WorkspaceBackend::readFrontmostApplication() const {
    const std::optional<std::uint32_t> window =
        readCardinal(x11_.connection, x11_.root, activeWindowAtom_, XCB_ATOM_WINDOW);
    if (!window || *window == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    // Ask for a little more than is allowed, so that a longer value shows as one.
    const PropertyReply reply =
        readProperty(x11_.connection, *window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, maximumClassBytes + 4);
    // With 1028 bytes asked for, a value of 2000 leaves 972 in bytes_after and is refused here.
    // One of 1026 arrives whole and is refused by the length check below.
    if (!reply || reply->type != XCB_ATOM_STRING || reply->format != 8 || reply->bytes_after > 0) {
        return std::nullopt;
    }
    const int length = xcb_get_property_value_length(reply.get());
    if (length <= 0 || static_cast<std::uint32_t>(length) > maximumClassBytes) {
        return std::nullopt;
    }
    // "instance\0class\0": the class names the application, the instance one of its windows.
    const std::string_view value(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                 static_cast<std::size_t>(length));
    // For "xterm\0XTerm\0" the instance is "xterm" and the class is what lies between the two
    // nulls, "XTerm". With no null at all, the instance takes the whole value, the sizes match and
    // the class stays empty.
    const std::string_view instance = value.substr(0, value.find('\0'));
    std::string_view applicationClass;
    if (instance.size() < value.size()) {
        applicationClass = value.substr(instance.size() + 1);
        applicationClass = applicationClass.substr(0, applicationClass.find('\0'));
    }
    const std::string_view name = applicationClass.empty() ? instance : applicationClass;
    // The views point into the reply, which is released on return, so the name is copied into a
    // string.
    return name.empty() ? std::nullopt : std::optional<std::string>(name);
}

std::optional<std::uint32_t> X11WorkspaceBackend::readCurrentDesktop() const {
    return readCardinal(x11_.connection, x11_.root, currentDesktopAtom_, XCB_ATOM_CARDINAL);
}

bool X11WorkspaceBackend::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window != x11_.root) {
        return false;
    }
    if (notify->atom == activeWindowAtom_) {
        std::optional<std::string> frontmost = readFrontmostApplication();
        // Going from one window to another of the same application changes the property but not
        // the name, so nothing is told.
        if (frontmost != frontmost_) {
            frontmost_ = std::move(frontmost);
            onEvent_(WorkspaceEvent::applicationActivated);
        }
    } else if (notify->atom == currentDesktopAtom_) {
        const std::optional<std::uint32_t> desktop = readCurrentDesktop();
        // An unreadable desktop is an empty value, so losing the property counts as one change and
        // its return as another.
        if (desktop != desktop_) {
            desktop_ = desktop;
            onEvent_(WorkspaceEvent::activeSpaceChanged);
        }
    }
    return false;
}

}  // namespace nimbrel
