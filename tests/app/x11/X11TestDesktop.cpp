/*
 * Gives the X11 tests a desktop to act on, through an xcb connection of their own to the server Qt
 * runs on. Requests are only buffered by xcb, so the methods that act on the server call sync(), a
 * round trip that returns once the server has handled them. That says nothing about Qt, which gets
 * its events over another connection: waitForQt() writes a mark property and runs Qt's loop until
 * a native event filter sees the change.
 */
#include "tests/app/x11/X11TestDesktop.h"

#include <iterator>
#include <stdexcept>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include "platform/x11/QtX11Connection.h"
#include "tests/support/QtApplication.h"
#include "tests/support/XvfbServer.h"

namespace nimbrel {

X11TestDesktop::X11TestDesktop() {
    std::string failure;
    // A missing server ends the constructor here, before the display's name is used below.
    if (testing_support::qtApplicationOnXvfb(failure) == nullptr) {
        throw std::runtime_error("no X server for this test: " + failure);
    }
    connection_ = xcb_connect(testing_support::ownXvfbDisplay(failure)->c_str(), nullptr);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for.
    if (xcb_connection_has_error(connection_) != 0) {
        throw std::runtime_error("no connection to the test's X server");
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    markAtom_ = atom("_NIMBREL_TEST_MARK");
}

X11TestDesktop::~X11TestDesktop() {
    xcb_disconnect(connection_);
}

std::uint32_t X11TestDesktop::atom(std::string_view name) const {
    return internX11Atom(connection_, name);
}

void X11TestDesktop::movePointer(int x, int y) {
    // The detail of 0 makes the position absolute in the root's coordinates; 1 would make it a
    // relative step.
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    sync();
}

void X11TestDesktop::click(std::uint8_t button) {
    // The test extension takes the time as a delay in milliseconds, so XCB_CURRENT_TIME, which is
    // 0, plays the press and the release at once.
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

void X11TestDesktop::pressKeys(std::initializer_list<std::uint8_t> keycodes) {
    for (const std::uint8_t key : keycodes) {
        xcb_test_fake_input(connection_, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    // For keycodes 37, 45 the presses go 37, 45 and the releases 45, 37, so a modifier given first
    // is held until the other keys are up.
    for (auto key = std::rbegin(keycodes); key != std::rend(keycodes); ++key) {
        xcb_test_fake_input(connection_, XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    sync();
}

std::uint32_t X11TestDesktop::createWindow(std::string_view wmClass) {
    const std::uint32_t window = xcb_generate_id(connection_);
    // The window is not mapped here: it serves as an id that carries a class, not as something to
    // see.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // The length is passed, so NULs count as data: "viewer\0\0"sv is stored as 8 bytes, and an
    // empty view gives an empty property.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
    sync();
    return window;
}

void X11TestDesktop::askToActivate(std::uint32_t window) {
    xcb_client_message_event_t activate{};
    activate.response_type = XCB_CLIENT_MESSAGE;
    activate.format = 32;
    activate.window = window;
    activate.type = atom("_NET_ACTIVE_WINDOW");
    // A request of a pager or task bar, which window managers honour without a time.
    activate.data.data32[0] = 2;
    // The message goes to the root with both substructure masks, where a window manager listens
    // for such requests. Which window is meant is told by the event's own window field.
    xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&activate));
    sync();
}

// Despite the name, it writes one 32-bit value of whatever type is given, such as XCB_ATOM_WINDOW
// for the active window.
void X11TestDesktop::setRootCardinal(std::string_view property, std::uint32_t type, std::uint32_t value) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom(property), type, 32, 1, &value);
    sync();
}

std::uint32_t X11TestDesktop::publishWallpaper(const std::vector<std::pair<QRect, QColor>>& bands,
                                               std::string_view property, QSize size, std::uint8_t depth) {
    const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, depth != 0 ? depth : screen->root_depth, pixmap, root_,
                      static_cast<std::uint16_t>(size.width()), static_cast<std::uint16_t>(size.height()));
    const xcb_gcontext_t pen = xcb_generate_id(connection_);
    xcb_create_gc(connection_, pen, pixmap, 0, nullptr);
    for (const auto& [band, colour] : bands) {
        // rgb() gives 0xAARRGGBB and the mask drops the alpha: opaque red, 0xffff0000, becomes the
        // pixel 0xff0000.
        const std::uint32_t pixel = colour.rgb() & 0xffffffU;
        xcb_change_gc(connection_, pen, XCB_GC_FOREGROUND, &pixel);
        const xcb_rectangle_t rectangle{static_cast<std::int16_t>(band.x()), static_cast<std::int16_t>(band.y()),
                                        static_cast<std::uint16_t>(band.width()),
                                        static_cast<std::uint16_t>(band.height())};
        // Bands are filled in the order given, so a later one covers an earlier one where they
        // overlap. Pixels in no band stay undefined, as a new pixmap has no set contents.
        xcb_poly_fill_rectangle(connection_, pixmap, pen, 1, &rectangle);
    }
    // Only the pen is freed. The pixmap has to live on for those who follow the root's property,
    // and goes when this connection closes.
    xcb_free_gc(connection_, pen);
    // Published after the drawing, so whoever reacts to the change finds the picture complete.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom(property), XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    sync();
    return pixmap;
}

int X11TestDesktop::inputDevice(std::string_view name) const {
    const X11Reply<xcb_input_xi_query_device_reply_t> reply(xcb_input_xi_query_device_reply(
        connection_, xcb_input_xi_query_device(connection_, XCB_INPUT_DEVICE_ALL), nullptr));
    if (!reply) return -1;
    for (auto devices = xcb_input_xi_query_device_infos_iterator(reply.get()); devices.rem > 0;
         xcb_input_xi_device_info_next(&devices)) {
        // The name in the reply has no terminating NUL, so the length must bound the view. The
        // view points into the reply and is valid only as long as that is.
        const std::string_view deviceName(xcb_input_xi_device_info_name(devices.data),
                                          static_cast<std::size_t>(xcb_input_xi_device_info_name_length(devices.data)));
        if (deviceName == name) return devices.data->deviceid;
    }
    return -1;
}

namespace {

// Watches Qt's events for the property change that marks the end of a wait.
class MarkWatch final : public QAbstractNativeEventFilter {
public:
    MarkWatch(std::uint32_t root, std::uint32_t atom) : root_(root), atom_(atom) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // Qt keeps a bare pointer to the filter, so it must be taken out before the object goes.
    ~MarkWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool seen = false;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_property_notify_event_t*>(message);
        // The top bit marks events sent by a client and is masked off, so 28 and 156 both count as
        // XCB_PROPERTY_NOTIFY.
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            event->window == root_ && event->atom == atom_) {
            seen = true;
        }
        // False leaves the event to Qt and to the other filters.
        return false;
    }

private:
    std::uint32_t root_;
    std::uint32_t atom_;
};

}  // namespace

void X11TestDesktop::waitForQt() {
    // Installed before the mark is written, so the change cannot slip past it.
    const MarkWatch watch(root_, markAtom_);
    ++marks_;
    // The server sends Qt its events in order, so once the mark arrives, those from earlier
    // requests have been handled before it.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, markAtom_, XCB_ATOM_CARDINAL, 32, 1, &marks_);
    sync();
    if (!testing_support::processEventsUntil([&] { return watch.seen; })) {
        throw std::runtime_error("Qt did not see the test's mark");
    }
}

void X11TestDesktop::sync() const {
    // Asked only because it has a reply: the server handles a connection's requests in order, so
    // the answer proves that the earlier ones are done. The focus itself is not looked at.
    const X11Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

}  // namespace nimbrel
