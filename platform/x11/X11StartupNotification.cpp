/*
 * Ends a launcher's startup notice in two steps that are apart in time. The id is first taken out
 * of the environment, and the caller keeps it until the program has started; it is then sent back
 * in a removal message. That message is cut into client messages from a short-lived window, which
 * must exist until the last part is sent.
 */
#include "platform/x11/X11StartupNotification.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <xcb/xcb.h>

#include "platform/x11/QtX11Connection.h"
#include "platform/x11/X11Requests.h"

namespace nimbrel::X11StartupNotification {

namespace {

constexpr const char* startupVariable = "DESKTOP_STARTUP_ID";
// The bytes of a message that one client message carries.
constexpr std::size_t messagePartBytes = 20;

// An id of plain characters goes in as it is. Otherwise a"b c becomes "a\"b c" with the quotes
// around it, so that the receiver does not end the value at the space or the inner quote.
std::string removeMessage(std::string_view id) {
    std::string message = "remove: ID=";
    if (id.find_first_of(" \"\\") == std::string_view::npos) return message.append(id);
    message += '"';
    for (const char character : id) {
        if (character == '"' || character == '\\') message += '\\';
        message += character;
    }
    return message += '"';
}

}  // namespace

std::string take() {
    const char* value = std::getenv(startupVariable);
    if (value == nullptr) return {};
    // Copied before the variable is removed, as the pointer leads into the environment itself.
    std::string id = value;
    ::unsetenv(startupVariable);
    return id;
}

void end(const std::string& id) {
    const auto x11 = qtX11Connection();
    if (id.empty() || id.size() > longestId || !x11) return;
    xcb_connection_t* connection = x11->connection;
    const xcb_atom_t begin = x11::atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = x11::atom(connection, "_NET_STARTUP_INFO");
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE) return;
    // The receivers put a message's parts together by the window that sent them.
    const xcb_window_t sender = xcb_generate_id(connection);
    // Never mapped, so never seen; it only lends its id to the parts.
    x11::settle(connection,
                xcb_create_window_checked(connection, XCB_COPY_FROM_PARENT, sender, x11->root, -1, -1, 1, 1, 0,
                                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr));
    // With the nul byte that ends it.
    const std::string message = removeMessage(id);
    const std::size_t length = message.size() + 1;
    // An id of 30 bytes makes a message of 41, or 42 with its nul, sent as parts of 20, 20 and 2.
    // Only the first has the type that begins a message.
    for (std::size_t sent = 0; sent < length; sent += messagePartBytes) {
        xcb_client_message_event_t part{};
        part.response_type = XCB_CLIENT_MESSAGE;
        part.format = 8;
        part.window = sender;
        part.type = sent == 0 ? begin : more;
        // The last part copies just what is left; the rest of it stays zero from its
        // initialisation.
        std::memcpy(part.data.data8, message.c_str() + sent, std::min(messagePartBytes, length - sent));
        // The mask picks the receivers: the clients that selected property changes on the root.
        xcb_send_event(connection, 0, x11->root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&part));
    }
    // Once the server has taken every part.
    x11::settle(connection, xcb_destroy_window_checked(connection, sender));
}

}  // namespace nimbrel::X11StartupNotification
