/*
 * Finds a window by its title and moves it over an XCB connection, then waits for proof that the
 * window's owner has processed the move. Both waits go through display_.readUntil: one looks at
 * the window tree again and again, the other examines the events it is handed. The atoms fetched
 * on construction build each ping and also recognise its answer, and a running count tells one
 * ping from another.
 */
#include "tests/app/shell/ProgramWindowMover.h"

#include <cstdlib>
#include <memory>

namespace nimbrel {

namespace {

// XCB allocates replies with malloc and leaves freeing them to the caller, so unique_ptr's default
// delete would be wrong here.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

}  // namespace

// The windows mapped there, and a copy's answers to pings, which Qt sends to the root window for the clients
// that follow its structure.
ProgramWindowMover::ProgramWindowMover(const std::string& display)
    : display_(display, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY),
      protocols_(display_.atom("WM_PROTOCOLS")),
      ping_(display_.atom("_NET_WM_PING")) {}

std::optional<xcb_window_t> ProgramWindowMover::waitForWindow(const std::string& title) {
    std::optional<xcb_window_t> found;
    // Each look queries the tree afresh, since windows come and go between looks; a failed query
    // counts as not found yet. If several children match, the last one listed, which is highest in
    // the stack, is taken.
    const auto look = [&] {
        const ReplyPointer<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, display_.root()), nullptr));
        if (!tree) return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
            if (isViewableWithTitle(children[index], title)) found = children[index];
        }
        return found.has_value();
    };
    display_.readUntil(look);
    return found;
}

bool ProgramWindowMover::move(xcb_window_t window, QPoint to) {
    // A negative coordinate wraps on the cast, -5 to 4294967291, and the server reads the low 16
    // bits as signed, so it is -5 again.
    const std::uint32_t corner[] = {static_cast<std::uint32_t>(to.x()), static_cast<std::uint32_t>(to.y())};
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
    xcb_client_message_event_t ping{};
    ping.response_type = XCB_CLIENT_MESSAGE;
    ping.format = 32;
    ping.window = window;
    ping.type = protocols_;
    ping.data.data32[0] = ping_;
    // The count goes out in the message and comes back in the answer, so a late answer to ping 1
    // does not pass for one to ping 2.
    ping.data.data32[1] = ++pings_;
    ping.data.data32[2] = window;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
    // XCB only queues requests, so both must be pushed out before the wait.
    xcb_flush(connection_);

    bool answered = false;
    return display_.readUntil([&] { return answered; },
                              [&](const xcb_generic_event_t& event) {
                                  // The top bit marks an event made by a client's send request, as
                                  // the answer is: 161 & 0x7f gives 33, a client message.
                                  if ((event.response_type & 0x7f) != XCB_CLIENT_MESSAGE) return;
                                  const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
                                  // Once true this stays true, whatever events follow the answer.
                                  answered = answered ||
                                             (message.type == protocols_ && message.data.data32[0] == ping_ &&
                                              message.data.data32[1] == pings_);
                              });
}

bool ProgramWindowMover::isViewableWithTitle(xcb_window_t window, const std::string& title) {
    const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // The window may have been destroyed since the tree was read, which leaves no reply.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return false;
    // The length counts units of four bytes. A title of 8 bytes asks for 8 / 4 + 1 = 3 units, or
    // 12 bytes, so a longer name is never cut down to look equal.
    const ReplyPointer<xcb_get_property_reply_t> name(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                static_cast<std::uint32_t>(title.size() / 4 + 1)),
                               nullptr));
    return name && std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                               static_cast<std::size_t>(xcb_get_property_value_length(name.get()))) == title;
}

}  // namespace nimbrel
