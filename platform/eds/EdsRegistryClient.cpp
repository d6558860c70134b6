#include "platform/eds/EdsRegistryClient.h"

#include <memory>
#include <utility>

#include "platform/eds/EdsLibraries.h"

namespace nimbrel {

struct EdsRegistryClient::Request {
    WeakReference<EdsRegistryClient> client;
    // The count of the registry's departures when it was asked for.
    std::uint64_t departures = 0;
};

EdsRegistryClient::EdsRegistryClient(GCancellable* cancellable, Events events)
    : cancellable_(cancellable), events_(std::move(events)) {}

EdsRegistryClient::~EdsRegistryClient() {
    lifetime_.end();
    for (const guint watch : {registryWatch_, factoryWatch_}) {
        if (watch != 0) gio().g_bus_unwatch_name(watch);
    }
}

void EdsRegistryClient::start() {
    gio().g_bus_get(G_BUS_TYPE_SESSION, cancellable_, busReady, new Request{lifetime_.weak()});
}

void EdsRegistryClient::busReady(GObject*, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Request> request(static_cast<Request*>(data));
    GObjectPointer<GDBusConnection> bus{gio().g_bus_get_finish(result, nullptr)};
    EdsRegistryClient* const client = request->client.get();
    if (!client) return;
    if (!bus) return client->events_.answered(nullptr);
    // The program outlives the bus: GLib's shared connection must not end the process when it closes.
    gio().g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    client->bus_ = std::move(bus);
    client->startFilter_.emplace(client->bus_.get(), registryBusName, factoryBusName);
    client->registryWatch_ = gio().g_bus_watch_name_on_connection(client->bus_.get(), registryBusName,
                                                                  G_BUS_NAME_WATCHER_FLAGS_NONE, registryAppeared,
                                                                  registryVanished, client, nullptr);
    client->factoryWatch_ = gio().g_bus_watch_name_on_connection(client->bus_.get(), factoryBusName,
                                                                 G_BUS_NAME_WATCHER_FLAGS_NONE, factoryAppeared,
                                                                 factoryVanished, client, nullptr);
}

// The registry is asked for once the watch has said whether its name has an owner: one that has is used
// whether or not the bus could start it.
void EdsRegistryClient::registryAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    auto* client = static_cast<EdsRegistryClient*>(data);
    client->registryOnBus_ = true;
    client->watchAnswered_ = true;
    client->events_.appeared();
}

void EdsRegistryClient::registryVanished(GDBusConnection*, const gchar*, gpointer data) {
    auto* client = static_cast<EdsRegistryClient*>(data);
    // Until the name has been seen it is simply not there yet: the bus is asked to start it.
    if (!std::exchange(client->watchAnswered_, true)) return client->ask();
    if (!std::exchange(client->registryOnBus_, false)) return;
    // A registry asked for before is of the service that left: its answer is not taken.
    ++client->departures_;
    client->asked_ = false;
    client->events_.left();
}

void EdsRegistryClient::factoryAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    auto* client = static_cast<EdsRegistryClient*>(data);
    client->factoryOnBus_ = true;
    client->events_.factoryAppeared();
}

// The watch also says so first when the name has no owner yet: only a factory seen leaves.
void EdsRegistryClient::factoryVanished(GDBusConnection*, const gchar*, gpointer data) {
    auto* client = static_cast<EdsRegistryClient*>(data);
    if (std::exchange(client->factoryOnBus_, false)) client->events_.factoryLeft();
}

// A registry that owns its name is asked for at once. Otherwise the bus is asked to start it first; it
// answers ServiceUnknown for a name it has no service file of, though the name may have come on the bus
// meanwhile.
void EdsRegistryClient::ask() {
    if (asked_ || !watchAnswered_) return;
    asked_ = true;
    if (registryOnBus_) {
        eds().e_source_registry_new(cancellable_, registryReady,
                                    new Request{.client = lifetime_.weak(), .departures = departures_});
        return;
    }
    gio().g_dbus_connection_call(bus_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                 "StartServiceByName", g_variant_new("(su)", registryBusName, 0U), nullptr,
                                 G_DBUS_CALL_FLAGS_NONE, G_MAXINT, cancellable_, registryStarted,
                                 new Request{.client = lifetime_.weak(), .departures = departures_});
}

void EdsRegistryClient::registryStarted(GObject* bus, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Request> request(static_cast<Request*>(data));
    GError* error = nullptr;
    if (GVariant* reply = gio().g_dbus_connection_call_finish(
            gio().cast<GDBusConnection>(bus, gio().g_dbus_connection_get_type()), result, &error)) {
        g_variant_unref(reply);
    }
    const bool cancelled = g_error_matches(error, gio().g_io_error_quark(), G_IO_ERROR_CANCELLED);
    const bool started = error == nullptr;
    g_clear_error(&error);
    EdsRegistryClient* const client = request->client.get();
    // A start asked before the registry's departure is of the service that left: a new one is asked.
    if (!client || cancelled || request->departures != client->departures_) return;
    if (!started && !client->registryOnBus_) {
        client->asked_ = false;
        return client->events_.answered(nullptr);
    }
    eds().e_source_registry_new(client->cancellable_, registryReady, request.release());
}

void EdsRegistryClient::registryReady(GObject*, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Request> request(static_cast<Request*>(data));
    GError* error = nullptr;
    GObjectPointer<ESourceRegistry> registry{eds().e_source_registry_new_finish(result, &error)};
    const bool cancelled = g_error_matches(error, gio().g_io_error_quark(), G_IO_ERROR_CANCELLED);
    g_clear_error(&error);
    EdsRegistryClient* const client = request->client.get();
    if (!client || cancelled) return;
    if (request->departures != client->departures_) {
        if (registry) client->events_.overtaken(std::move(registry));
        return;
    }
    client->asked_ = false;
    client->events_.answered(std::move(registry));
}

}  // namespace nimbrel
