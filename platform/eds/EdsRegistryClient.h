#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <libedataserver/libedataserver.h>

#include "core/concurrency/LifetimeGuard.h"
#include "platform/eds/EdsServiceStartFilter.h"
#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

// The store's source registry for the calendar session, and the bus names of the registry and of the
// calendar factory, which it follows on GLib's session connection. The store's services are started on
// demand by their clients, and the program is often the only one: to ask for a registry whose name has no
// owner it has the bus start it first, with as long as the bus gives a service to start (the library's own
// start waits 25 s, and when the registry cannot be started it answers with a registry that holds
// nothing); a registry that owns its name is asked for at once, whether or not the bus could start it.
// Every other call to the registry goes without starting it (`EdsServiceStartFilter`). Made, used and
// destroyed on the session's thread; what it reports reaches the session there, never from within a call
// of the session.
class EdsRegistryClient final {
public:
    static constexpr const char* registryBusName = "org.gnome.evolution.dataserver.Sources5";
    // The store's calendar factory, which runs the backends of calendars and task lists.
    static constexpr const char* factoryBusName = "org.gnome.evolution.dataserver.Calendar8";

    struct Events {
        // The registry asked for answered; the registry may be null when it could not be had.
        std::function<void(GObjectPointer<ESourceRegistry>)> answered;
        // The registry's name came on the bus.
        std::function<void()> appeared;
        // The registry's name left the bus: a registry asked for before is not answered.
        std::function<void()> left;
        // The calendar factory's name came on the bus.
        std::function<void()> factoryAppeared;
        // The calendar factory's name, seen on the bus, left it.
        std::function<void()> factoryLeft;
        // A registry that answered after its service left, to be let go of.
        std::function<void(GObjectPointer<ESourceRegistry>)> overtaken;
    };

    EdsRegistryClient(GCancellable* cancellable, Events events);
    ~EdsRegistryClient();
    EdsRegistryClient(const EdsRegistryClient&) = delete;
    EdsRegistryClient& operator=(const EdsRegistryClient&) = delete;

    // Gets the bus connection, then follows both names and asks for the registry.
    void start();
    // Asks for the registry, unless it is asked for already or the watch of its name has not answered yet.
    void ask();

private:
    struct Request;

    static void busReady(GObject*, GAsyncResult* result, gpointer data);
    static void registryAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data);
    static void registryVanished(GDBusConnection*, const gchar*, gpointer data);
    static void factoryAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data);
    static void factoryVanished(GDBusConnection*, const gchar*, gpointer data);
    static void registryStarted(GObject* bus, GAsyncResult* result, gpointer data);
    static void registryReady(GObject*, GAsyncResult* result, gpointer data);

    GCancellable* cancellable_;
    Events events_;
    GObjectPointer<GDBusConnection> bus_;
    std::optional<EdsServiceStartFilter> startFilter_;
    guint registryWatch_ = 0;
    guint factoryWatch_ = 0;
    // The watch of the registry's name has said whether it has an owner.
    bool watchAnswered_ = false;
    bool registryOnBus_ = false;
    bool factoryOnBus_ = false;
    // Between asking for the registry and its answer.
    bool asked_ = false;
    // Counts the registry's departures, so that the answer to a request made before one is not taken.
    std::uint64_t departures_ = 0;
    LifetimeGuard<EdsRegistryClient> lifetime_{this, "EdsRegistryClient"};
};

}  // namespace nimbrel
