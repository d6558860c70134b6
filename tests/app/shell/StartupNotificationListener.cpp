/*
 * Collects broadcast client messages from an X connection and joins their 20-byte parts into whole
 * texts. Events read while waiting pass through `read`, which keeps one partial text per sending
 * window and queues it once its nul byte arrives; `nextMessage` hands out the queue oldest first.
 */
#include "tests/app/shell/StartupNotificationListener.h"

#include <cstring>

namespace nimbrel {

// The messages go to the clients that follow the root window's properties.
StartupNotificationListener::StartupNotificationListener(const std::string& display)
    : display_(display, XCB_EVENT_MASK_PROPERTY_CHANGE),
      begin_(display_.atom("_NET_STARTUP_INFO_BEGIN")),
      more_(display_.atom("_NET_STARTUP_INFO")) {}

std::optional<std::string> StartupNotificationListener::nextMessage() {
    const bool came = display_.readUntil([&] { return !messages_.empty(); },
                                         [&](const xcb_generic_event_t& event) {
                                             // The top bit only marks an event as sent by another
                                             // client, so it is masked off before the type is
                                             // compared.
                                             if ((event.response_type & 0x7f) == XCB_CLIENT_MESSAGE)
                                                 read(reinterpret_cast<const xcb_client_message_event_t&>(event));
                                         });
    if (!came) return std::nullopt;
    std::string message = std::move(messages_.front());
    messages_.pop_front();
    return message;
}

void StartupNotificationListener::read(const xcb_client_message_event_t& part) {
    if (part.format != 8 || (part.type != begin_ && part.type != more_)) return;
    std::string& message = unfinished_[part.window];
    if (part.type == begin_) message.clear();
    const char* bytes = reinterpret_cast<const char*>(part.data.data8);
    const std::size_t length = strnlen(bytes, sizeof part.data.data8);
    message.append(bytes, length);
    // A part without a nul is full and more follows: 45 bytes come as 20, 20 and 5. A text of
    // exactly 20 bytes ends with a part of length 0.
    if (length < sizeof part.data.data8) {
        // `message` refers into the map, so it is moved out before its entry is erased.
        messages_.push_back(std::move(message));
        unfinished_.erase(part.window);
    }
}

}  // namespace nimbrel
