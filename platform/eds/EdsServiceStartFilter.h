#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <tuple>

#include <gio/gio.h>

namespace nimbrel {

// Keeps what the store's client libraries send over a bus connection from starting one of the store's
// services again: once a service's name has been seen owned, every call to that name goes with
// NO_AUTO_START, so that a call made while the service is away (a view disposing of itself after its
// factory ended) fails instead of having the bus start it. Calls made before the name was first seen (the
// session's own start) may start it. Made, told and destroyed on the session's thread; the connection's
// filter runs on GDBus's own thread.
class EdsServiceStartFilter {
public:
    // The well-known names of the services whose calls it marks (string literals).
    using ServiceNames = std::array<const char*, 2>;

    EdsServiceStartFilter(GDBusConnection* bus, ServiceNames services);
    ~EdsServiceStartFilter();
    EdsServiceStartFilter(const EdsServiceStartFilter&) = delete;
    EdsServiceStartFilter& operator=(const EdsServiceStartFilter&) = delete;

    // The service of that name (one of those given) has been on the bus.
    void seen(const char* name);

private:
    // What the filter reads; freed by the connection once no filter call can still reach it.
    struct Seen {
        ServiceNames names;
        std::array<std::atomic<bool>, std::tuple_size_v<ServiceNames>> seen{};
    };
    static GDBusMessage* marked(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data);
    static void forget(gpointer data);

    GDBusConnection* bus_;
    Seen* seen_;
    guint filter_ = 0;
};

}  // namespace nimbrel
