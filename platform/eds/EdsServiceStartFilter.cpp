#include "platform/eds/EdsServiceStartFilter.h"

#include <string_view>

#include "platform/GioLibraries.h"

namespace nimbrel {

EdsServiceStartFilter::EdsServiceStartFilter(GDBusConnection* bus, ServiceNames services)
    : bus_(static_cast<GDBusConnection*>((gio().g_object_ref)(bus))), seen_(new Seen{.names = services}) {
    filter_ = gio().g_dbus_connection_add_filter(bus_, marked, seen_, forget);
}

EdsServiceStartFilter::~EdsServiceStartFilter() {
    gio().g_dbus_connection_remove_filter(bus_, filter_);
    gio().g_object_unref(bus_);
}

void EdsServiceStartFilter::seen(const char* name) {
    for (std::size_t index = 0; index < seen_->names.size(); ++index) {
        if (std::string_view(seen_->names[index]) == name) seen_->seen[index] = true;
    }
}

// An outgoing call is locked: the one sent instead is a copy (with the same serial, so that its reply is
// still matched) carrying the flag.
GDBusMessage* EdsServiceStartFilter::marked(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) {
    if (incoming || gio().g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return message;
    const char* destination = gio().g_dbus_message_get_destination(message);
    const GDBusMessageFlags flags = gio().g_dbus_message_get_flags(message);
    if (destination == nullptr || (flags & G_DBUS_MESSAGE_FLAGS_NO_AUTO_START) != 0) return message;
    const Seen& services = *static_cast<const Seen*>(data);
    for (std::size_t index = 0; index < services.names.size(); ++index) {
        if (std::string_view(services.names[index]) != destination || !services.seen[index]) continue;
        GDBusMessage* copy = gio().g_dbus_message_copy(message, nullptr);
        if (copy == nullptr) return message;
        gio().g_dbus_message_set_flags(copy,
                                       static_cast<GDBusMessageFlags>(flags | G_DBUS_MESSAGE_FLAGS_NO_AUTO_START));
        gio().g_object_unref(message);
        return copy;
    }
    return message;
}
void EdsServiceStartFilter::forget(gpointer data) {
    delete static_cast<Seen*>(data);
}

}  // namespace nimbrel
