#include "tests/app/shell/ProgramWindowMover.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <poll.h>

#include "tests/support/ConditionWait.h"

namespace nimbrel {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

// Blocks until the server sent something on the connection, for at most a tenth of a second: a step of a
// wait that looks again at each event.
bool awaitServer(xcb_connection_t* connection) {
    pollfd ready{.fd = xcb_get_file_descriptor(connection), .events = POLLIN, .revents = 0};
    return ::poll(&ready, 1, 100) > 0;
}

}  // namespace

ProgramWindowMover::ProgramWindowMover(const std::string& display)
    : connection_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot connect to the X server " + display);
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // The windows mapped there, and a copy's answers to pings, which Qt sends to the root window for the
    // clients that follow its structure.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    protocols_ = atom("WM_PROTOCOLS");
    ping_ = atom("_NET_WM_PING");
}

ProgramWindowMover::~ProgramWindowMover() {
    xcb_disconnect(connection_);
}

std::optional<xcb_window_t> ProgramWindowMover::waitForWindow(const std::string& title) {
    std::optional<xcb_window_t> found;
    const auto look = [&] {
        const ReplyPointer<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
        if (!tree) return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
            if (isViewableWithTitle(children[index], title)) found = children[index];
        }
        return found.has_value();
    };
    const auto step = [&] {
        const bool sent = awaitServer(connection_);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
        return sent;
    };
    testing_support::waitUntil(look, step);
    return found;
}

bool ProgramWindowMover::move(xcb_window_t window, QPoint to) {
    const std::uint32_t corner[] = {static_cast<std::uint32_t>(to.x()), static_cast<std::uint32_t>(to.y())};
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
    xcb_client_message_event_t ping{};
    ping.response_type = XCB_CLIENT_MESSAGE;
    ping.format = 32;
    ping.window = window;
    ping.type = protocols_;
    ping.data.data32[0] = ping_;
    ping.data.data32[1] = ++pings_;
    ping.data.data32[2] = window;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
    xcb_flush(connection_);

    bool answered = false;
    const auto step = [&] {
        const bool sent = awaitServer(connection_);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* const message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                answered = answered || (message->type == protocols_ && message->data.data32[0] == ping_ &&
                                        message->data.data32[1] == pings_);
            }
            std::free(event);
        }
        return sent;
    };
    return testing_support::waitUntil([&] { return answered; }, step);
}

bool ProgramWindowMover::isViewableWithTitle(xcb_window_t window, const std::string& title) {
    const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return false;
    const ReplyPointer<xcb_get_property_reply_t> name(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                static_cast<std::uint32_t>(title.size() / 4 + 1)),
                               nullptr));
    return name && std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                               static_cast<std::size_t>(xcb_get_property_value_length(name.get()))) == title;
}

xcb_atom_t ProgramWindowMover::atom(const std::string& name) {
    const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace nimbrel
