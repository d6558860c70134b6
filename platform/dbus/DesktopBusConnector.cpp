#include "platform/dbus/DesktopBusConnector.h"

#include <utility>

#include <QDBusConnection>
#include <QString>

#include "platform/StartSteps.h"
#include "platform/gio/GioLibraries.h"

namespace nimbrel {

namespace {

// Waits until the bus of `type` answers a connection of GIO's own, or is found missing (no address, refused);
// false when the wait was given up. Without GIO, Qt is asked at once.
bool awaitAnswer(GBusType type, GCancellable* cancellable) {
    const GioFunctions* const gio = GioLibraries::installed().functions();
    if (!gio || !cancellable) return true;
    GError* error = nullptr;
    gchar* const address = gio->g_dbus_address_get_for_bus_sync(type, cancellable, &error);
    GDBusConnection* connection =
        address ? gio->g_dbus_connection_new_for_address_sync(address, G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT,
                                                              nullptr, cancellable, &error)
                : nullptr;
    g_free(address);
    // The bus's Hello is asked here rather than by the connection's making, where it could not be given up.
    GVariant* const hello =
        connection ? gio->g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "Hello", nullptr, G_VARIANT_TYPE("(s)"),
                                                      G_DBUS_CALL_FLAGS_NONE, G_MAXINT, cancellable, &error)
                   : nullptr;
    if (hello) g_variant_unref(hello);
    if (connection) gio->g_object_unref(connection);
    const bool givenUp = error && g_error_matches(error, gio->g_io_error_quark(), G_IO_ERROR_CANCELLED);
    if (error) g_error_free(error);
    return !givenUp;
}

}  // namespace

DesktopBusConnector::DesktopBusConnector(DesktopBuses buses, std::function<void()> sessionBusLost)
    : buses_(std::move(buses)), sessionBusLost_(std::move(sessionBusLost)) {
    if (const GioFunctions* const gio = GioLibraries::installed().functions()) cancellable_ = gio->g_cancellable_new();
    session_ = std::thread([this] { connect(true); });
    system_ = std::thread([this] { connect(false); });
}

DesktopBusConnector::~DesktopBusConnector() {
    if (cancellable_) gio().g_cancellable_cancel(cancellable_);
    session_.join();
    system_.join();
    if (cancellable_) gio().g_object_unref(cancellable_);
}

void DesktopBusConnector::connect(bool session) {
    if (!awaitAnswer(session ? G_BUS_TYPE_SESSION : G_BUS_TYPE_SYSTEM, cancellable_)) return;
    if (session) sessionBusAnswered_ = true;
    QDBusConnection connection = session ? QDBusConnection::sessionBus() : QDBusConnection::systemBus();
    if (session) {
        // The bus library tells its own connection's end as a signal of the local object.
        connection.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                           QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), this,
                           SLOT(sessionBusDisconnected()));
    }
    const std::shared_ptr<DesktopBus>& bus = session ? buses_.session : buses_.system;
    QMetaObject::invokeMethod(
        this,
        [bus, connection, session] {
            StartSteps::mark(session ? "session bus settled" : "system bus settled");
            bus->settle(connection);
        },
        Qt::QueuedConnection);
}

void DesktopBusConnector::sessionBusDisconnected() {
    if (sessionBusLost_) std::exchange(sessionBusLost_, nullptr)();
}

}  // namespace nimbrel
