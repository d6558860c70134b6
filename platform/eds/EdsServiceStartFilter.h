#pragma once

#include <gio/gio.h>

namespace nimbrel {

// Keeps what the store's client libraries send over a bus connection from starting the store's services
// where the session does not mean to: a call that the bus would answer by starting a service goes with
// NO_AUTO_START, and fails while the service is away, unless it opens a calendar or task list (the
// calendar factory's OpenCalendar and OpenTaskList: a client asked for may start the factory). Every call
// to the source registry goes so: the session has the bus start the registry itself before it asks for
// it. So a view or client let go of after its factory ended (their Dispose goes to the factory), or
// anything of a registry let go of, starts nothing. Made and destroyed on the session's thread; the
// connection's filter runs on GDBus's own thread.
class EdsServiceStartFilter {
public:
    // The well-known names of the registry and the factory (string literals).
    EdsServiceStartFilter(GDBusConnection* bus, const char* registry, const char* factory);
    ~EdsServiceStartFilter();
    EdsServiceStartFilter(const EdsServiceStartFilter&) = delete;
    EdsServiceStartFilter& operator=(const EdsServiceStartFilter&) = delete;

private:
    // What the filter reads; freed by the connection once no filter call can still reach it.
    struct Services {
        const char* registry;
        const char* factory;
    };
    static GDBusMessage* marked(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data);
    static bool mayStart(const Services& services, const char* destination, GDBusMessage* message);
    static void forget(gpointer data);

    GDBusConnection* bus_;
    Services* services_;
    guint filter_ = 0;
};

}  // namespace nimbrel
