#pragma once

#include <gio/gio.h>

#include "platform/gio/GObjectPointer.h"

namespace nimbrel::testing_support {

// Holds GLib's shared connection to the session bus (DBUS_SESSION_BUS_ADDRESS as it is now), told not to
// end the process when the bus goes away, for as long as it lives. GLib makes that connection once and
// the store's libraries keep using it after their objects are gone; a test whose private bus ends while
// they do then goes on, where GLib would end it with SIGTERM. Make it before any client reaches for the
// bus, and let it go after the bus has ended.
class SessionBusHold {
public:
    // Throws std::runtime_error when the bus cannot be reached.
    SessionBusHold();

private:
    GObjectPointer<GDBusConnection> connection_;
};

}  // namespace nimbrel::testing_support
