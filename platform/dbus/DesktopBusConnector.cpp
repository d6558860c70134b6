#include "platform/dbus/DesktopBusConnector.h"

#include <utility>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include "platform/StartSteps.h"
#include "platform/gio/GioLibraries.h"

namespace nimbrel {

namespace {

// How a bus met a connection of GIO's own.
enum class BusReply {
    // The bus answered its Hello.
    answered,
    // It was found missing (no address, refused, gone before its answer), or not asked: without GIO.
    unanswered,
    // The wait was given up, or the end came before it began.
    givenUp,
};

// Waits until the bus of `type` answers a connection of GIO's own, or is found missing. Without GIO, Qt is
// asked at once.
BusReply awaitAnswer(GBusType type, GCancellable* cancellable) {
    const GioFunctions* const gio = GioLibraries::installed().functions();
    if (!gio) return BusReply::unanswered;
    if (!cancellable) return BusReply::givenUp;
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
    const BusReply reply = hello ? BusReply::answered
                           : error && g_error_matches(error, gio->g_io_error_quark(), G_IO_ERROR_CANCELLED)
                               ? BusReply::givenUp
                               : BusReply::unanswered;
    if (hello) g_variant_unref(hello);
    if (connection) gio->g_object_unref(connection);
    if (error) g_error_free(error);
    return reply;
}

// How long the bus is given to answer Qt's connection's first call; a bus that answers in none of that time is
// taken as still there.
constexpr int pingTimeoutMs = 3000;

// Whether Qt's connection still reaches its bus. The connection learns that the bus closed it only when it next
// writes or reads, so the bus is asked once: a connection the bus closed right after its Hello fails that call
// and reads as disconnected then. Qt's bus thread must never find it so later, when a signal of a named service
// is connected: it then asks the service's owner over the closed connection in a way the bus library ends the
// process for.
bool reachesTheBus(const QDBusConnection& connection) {
    if (!connection.isConnected()) return false;
    const QDBusMessage ping =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    return connection.call(ping, QDBus::Block, pingTimeoutMs).type() == QDBusMessage::ReplyMessage ||
           connection.isConnected();
}

}  // namespace

DesktopBusConnector::DesktopBusConnector(DesktopBuses buses, std::function<void()> sessionBusLost)
    : buses_(std::move(buses)), sessionBusLost_(std::move(sessionBusLost)) {
    session_ = std::thread([this] { connect(true); });
    system_ = std::thread([this] { connect(false); });
}

DesktopBusConnector::~DesktopBusConnector() {
    {
        const std::lock_guard lock(lock_);
        ending_ = true;
        for (GCancellable* wait : waits_)
            gio().g_cancellable_cancel(wait);
    }
    session_.join();
    system_.join();
    for (GCancellable* wait : waits_)
        gio().g_object_unref(wait);
}

void DesktopBusConnector::settleWithin(std::chrono::milliseconds bound) {
    std::array<std::optional<QDBusConnection>, 2> made;
    {
        std::unique_lock lock(lock_);
        connectionMade_.wait_for(lock, bound, [this] { return made_[0] && made_[1]; });
        made = made_;
    }
    if (made[0]) settle(true, *made[0]);
    if (made[1]) settle(false, *made[1]);
}

void DesktopBusConnector::settle(bool session, QDBusConnection connection) {
    DesktopBus& bus = session ? *buses_.session : *buses_.system;
    if (bus.isSettled()) return;
    StartSteps::mark(session ? "session bus settled" : "system bus settled");
    bus.settle(std::move(connection));
}

// GIO is opened here, off the main thread.
GCancellable* DesktopBusConnector::waitToGiveUp() {
    const GioFunctions* const gio = GioLibraries::installed().functions();
    const std::lock_guard lock(lock_);
    if (ending_) return nullptr;
    return gio ? waits_.emplace_back(gio->g_cancellable_new()) : nullptr;
}

void DesktopBusConnector::connect(bool session) {
    GCancellable* const cancellable = waitToGiveUp();
    const BusReply reply = awaitAnswer(session ? G_BUS_TYPE_SESSION : G_BUS_TYPE_SYSTEM, cancellable);
    if (reply == BusReply::givenUp) return;
    QDBusConnection connection = session ? QDBusConnection::sessionBus() : QDBusConnection::systemBus();
    if (session) {
        // The bus library tells its own connection's end as a signal of the local object.
        connection.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                           QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), this,
                           SLOT(sessionBusDisconnected()));
        // A session bus that answered and is gone by now (Qt's connection failed, or ended before it was
        // watched or just after) is lost, not absent: the bus is left unsettled, and the loss told as any later
        // one.
        if (reply == BusReply::answered && !reachesTheBus(connection)) {
            QMetaObject::invokeMethod(this, &DesktopBusConnector::sessionBusDisconnected, Qt::QueuedConnection);
            return;
        }
    }
    {
        const std::lock_guard lock(lock_);
        made_[session ? 0 : 1] = connection;
        connectionMade_.notify_all();
    }
    QMetaObject::invokeMethod(
        this, [this, session, connection] { settle(session, connection); }, Qt::QueuedConnection);
}

void DesktopBusConnector::sessionBusDisconnected() {
    if (sessionBusLost_) std::exchange(sessionBusLost_, nullptr)();
}

}  // namespace nimbrel
