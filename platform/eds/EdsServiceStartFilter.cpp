#include "platform/eds/EdsServiceStartFilter.h"

#include <string_view>

#include "platform/gio/GioLibraries.h"

namespace nimbrel {

EdsServiceStartFilter::EdsServiceStartFilter(GDBusConnection* bus, const char* registry, const char* factory)
    : bus_(static_cast<GDBusConnection*>((gio().g_object_ref)(bus))),
      services_(new Services{.registry = registry, .factory = factory}) {
    filter_ = gio().g_dbus_connection_add_filter(bus_, marked, services_, forget);
}

// What was sent before goes out first, still marked: the objects a session lets go of at its end send
// their Dispose then.
EdsServiceStartFilter::~EdsServiceStartFilter() {
    gio().g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
    gio().g_dbus_connection_remove_filter(bus_, filter_);
    gio().g_object_unref(bus_);
}

bool EdsServiceStartFilter::mayStart(const Services& services, const char* destination, GDBusMessage* message) {
    const std::string_view to = destination;
    if (to == services.registry) return false;
    if (to != services.factory) return true;
    const char* member = gio().g_dbus_message_get_member(message);
    const std::string_view called = member ? member : "";
    return called == "OpenCalendar" || called == "OpenTaskList";
}

// An outgoing call is locked: the one sent instead is a copy (with the same serial, so that its reply is
// still matched) carrying the flag.
GDBusMessage* EdsServiceStartFilter::marked(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) {
    if (incoming || gio().g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return message;
    const char* destination = gio().g_dbus_message_get_destination(message);
    const GDBusMessageFlags flags = gio().g_dbus_message_get_flags(message);
    if (destination == nullptr || (flags & G_DBUS_MESSAGE_FLAGS_NO_AUTO_START) != 0 ||
        mayStart(*static_cast<const Services*>(data), destination, message)) {
        return message;
    }
    GDBusMessage* copy = gio().g_dbus_message_copy(message, nullptr);
    if (copy == nullptr) return message;
    gio().g_dbus_message_set_flags(copy, static_cast<GDBusMessageFlags>(flags | G_DBUS_MESSAGE_FLAGS_NO_AUTO_START));
    gio().g_object_unref(message);
    return copy;
}

void EdsServiceStartFilter::forget(gpointer data) {
    delete static_cast<Services*>(data);
}

}  // namespace nimbrel
