/*
 * Takes GLib's shared session connection and clears its exit-on-close flag, which GLib sets on
 * that connection by default; a bus out of reach becomes an exception carrying GLib's message.
 */
#include "tests/app/platform/eds/SessionBusHold.h"

#include <stdexcept>
#include <string>

namespace nimbrel::testing_support {

SessionBusHold::SessionBusHold() {
    GError* error = nullptr;
    connection_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    if (!connection_) {
        const std::string message = error ? error->message : "no session bus";
        g_clear_error(&error);
        throw std::runtime_error("the session bus: " + message);
    }
    g_dbus_connection_set_exit_on_close(connection_.get(), FALSE);
}

}  // namespace nimbrel::testing_support
