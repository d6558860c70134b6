/*
 * Reports when a window of a given process is mapped on an X server that is already running. The
 * constructor subscribes to map events on the root window, and waitForFirstMap checks the process
 * id of each window reported. Events gather on the connection between calls, so forgetEarlierMaps
 * should run before the program starts and the wait after it.
 */
#include "bench/startup/X11MapWatch.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>

#include <poll.h>

namespace nimbrel::bench {

namespace {

// Replies from xcb are malloc memory owned by the caller, so the smart pointer must release them
// with free.
template <typename Reply>
struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply<Reply>>;

}  // namespace

X11MapWatch::X11MapWatch(const std::string& display) : display_(display) {
    connection_ = xcb_connect(display_.c_str(), nullptr);
    // A failed connect still returns an object to release, and the destructor will not run after
    // the throw.
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot connect to the X server " + display_);
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
    constexpr std::string_view atom = "_NET_WM_PID";
    // The round trip for the atom also pushes out the event request before it, so later maps are
    // reported.
    const ReplyPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, atom.size(), atom.data()), nullptr));
    if (reply) pidAtom_ = reply->atom;
}

X11MapWatch::~X11MapWatch() {
    xcb_disconnect(connection_);
}

void X11MapWatch::forgetEarlierMaps() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
        std::free(event);
}

std::optional<Clock::time_point> X11MapWatch::waitForFirstMap(pid_t pid, Clock::time_point deadline) {
    const int fd = xcb_get_file_descriptor(connection_);
    for (;;) {
        // Events already in xcb's queue do not wake poll, so they are taken first. The belongsTo
        // calls can add to that queue while they wait for replies.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // The moment the event was taken from the queue, before the slower ownership check.
            const auto receivedAt = Clock::now();
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
            std::free(event);
            if (mapped && belongsTo(window, pid, 0)) return receivedAt;
        }
        if (xcb_connection_has_error(connection_) != 0) throw std::runtime_error("lost the X server " + display_);
        // Whole milliseconds only, so less than 1 ms left ends the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
        poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    }
}

// The window's own _NET_WM_PID, or that of a window inside it: a window manager maps its frame.
bool X11MapWatch::belongsTo(xcb_window_t window, pid_t pid, int depth) {
    const ReplyPointer<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // A readable id settles the answer either way; only a window without one has its children
    // searched.
    if (property && xcb_get_property_value_length(property.get()) == 4) {
        return *static_cast<const uint32_t*>(xcb_get_property_value(property.get())) == static_cast<uint32_t>(pid);
    }
    // Stops at grandchildren, which bounds the number of round trips for each mapped window.
    if (depth >= 2) return false;
    const ReplyPointer<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    // A window destroyed in the meantime gives no reply and counts as not belonging.
    if (!tree) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
        if (belongsTo(children[index], pid, depth + 1)) return true;
    }
    return false;
}

}  // namespace nimbrel::bench
