#include "platform/system/NetworkManagerWiFiBackend.h"

#include <utility>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLoggingCategory>

#include "platform/DBusProperties.h"
#include "platform/system/NetworkManagerNames.h"

namespace nimbrel {

namespace {

Q_LOGGING_CATEGORY(wifiPowerLog, "com.nimbrel.app.services")

constexpr int callTimeoutMilliseconds = 2000;
// A machine has a handful of network devices; more are not looked at.
constexpr int mostDevices = 64;

QDBusMessage call(const QDBusConnection& bus, const QString& path, const char* interface, const char* method,
                  const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(networkManagerService), path,
                                                          QLatin1String(interface), QLatin1String(method));
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, callTimeoutMilliseconds);
}

bool isReply(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

QVariant property(const QDBusConnection& bus, const QString& path, const char* interface, const char* name) {
    const QDBusMessage reply =
        call(bus, path, dbusPropertiesInterface, "Get", {QLatin1String(interface), QLatin1String(name)});
    return isReply(reply) ? reply.arguments().first().value<QDBusVariant>().variant() : QVariant();
}

bool hasWiFiDevice(const QDBusConnection& bus) {
    const QDBusMessage reply = call(bus, QLatin1String(networkManagerPath), networkManagerInterface, "GetDevices");
    if (!isReply(reply)) return false;
    const auto list = reply.arguments().first().value<QDBusArgument>();
    if (list.currentSignature() != QLatin1String("ao")) return false;
    QList<QDBusObjectPath> devices;
    list >> devices;
    int looked = 0;
    for (const auto& device : devices) {
        if (++looked > mostDevices) break;
        const QVariant type = property(bus, device.path(), networkManagerDeviceInterface, "DeviceType");
        if (type.typeId() == QMetaType::UInt && type.toUInt() == networkManagerWiFiDeviceType) return true;
    }
    return false;
}

// Whether turning Wi-Fi on or off asks for an administrator; false when the manager does not say.
bool permissionNeedsAdministrator(const QDBusConnection& bus) {
    const QDBusMessage reply = call(bus, QLatin1String(networkManagerPath), networkManagerInterface, "GetPermissions");
    if (!isReply(reply)) return false;
    const auto map = reply.arguments().first().value<QDBusArgument>();
    if (map.currentSignature() != QLatin1String("a{ss}")) return false;
    QMap<QString, QString> permissions;
    map >> permissions;
    return permissions.value(QLatin1String(wifiPowerPermission)) == QLatin1String("auth");
}

bool isAuthorizationRefusal(const QDBusMessage& reply) {
    static const QStringList refusals{
        QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
        QStringLiteral("org.freedesktop.DBus.Error.AuthFailed"),
        QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
        QStringLiteral("org.freedesktop.NetworkManager.PermissionDenied"),
    };
    return refusals.contains(reply.errorName());
}

bool isServiceMissing(const QDBusMessage& reply) {
    return reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

}  // namespace

NetworkManagerWiFiBackend::NetworkManagerWiFiBackend(QDBusConnection bus) : bus_(std::move(bus)) {}

NetworkManagerWiFiBackend::~NetworkManagerWiFiBackend() = default;

SystemControlResult<SystemWiFiPowerSnapshot> NetworkManagerWiFiBackend::start(SystemControlEventHandler onEvent) {
    const std::lock_guard lock(lifecycleLock_);
    isActive_ = false;
    signals_ = std::make_unique<NetworkManagerWiFiSignals>(bus_, std::move(onEvent));
    if (!signals_->isListening()) {
        qCWarning(wifiPowerLog) << "Wi-Fi power monitoring failed:" << bus_.lastError().message();
        signals_.reset();
        return SystemControlFailure::monitoringUnavailable;
    }
    auto first = readLocked();
    if (std::holds_alternative<SystemControlFailure>(first)) {
        signals_.reset();
        return first;
    }
    isActive_ = true;
    return first;
}

void NetworkManagerWiFiBackend::stop() {
    const std::lock_guard lock(lifecycleLock_);
    isActive_ = false;
    signals_.reset();
}

SystemControlResult<SystemWiFiPowerSnapshot> NetworkManagerWiFiBackend::snapshot() {
    const std::lock_guard lock(lifecycleLock_);
    return readLocked();
}

SystemControlResult<SystemWiFiPowerSnapshot> NetworkManagerWiFiBackend::setPower(bool on) {
    const std::lock_guard lock(lifecycleLock_);
    if (!isActive_) return SystemControlFailure::monitoringUnavailable;
    const QDBusMessage reply = call(bus_, QLatin1String(networkManagerPath), dbusPropertiesInterface, "Set",
                                    {QLatin1String(networkManagerInterface), QStringLiteral("WirelessEnabled"),
                                     QVariant::fromValue(QDBusVariant(on))});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCWarning(wifiPowerLog).noquote() << "Wi-Fi power write failed (" << reply.errorName() << ")";
        if (isServiceMissing(reply)) return SystemControlFailure::noWiFiInterface;
        return isAuthorizationRefusal(reply) ? SystemControlFailure::authorizationRequired
                                             : SystemControlFailure::operationFailed;
    }
    auto after = readLocked();
    const auto* read = std::get_if<SystemWiFiPowerSnapshot>(&after);
    if (read != nullptr && (read->power == SystemWiFiPower::on) != on) return SystemControlFailure::operationFailed;
    return after;
}

SystemControlResult<SystemWiFiPowerSnapshot> NetworkManagerWiFiBackend::readLocked() {
    const QDBusMessage reply = call(bus_, QLatin1String(networkManagerPath), dbusPropertiesInterface, "GetAll",
                                    {QLatin1String(networkManagerInterface)});
    if (!isReply(reply)) {
        return isServiceMissing(reply) ? SystemControlFailure::noWiFiInterface : SystemControlFailure::operationFailed;
    }
    if (!hasWiFiDevice(bus_)) return SystemControlFailure::noWiFiInterface;
    const auto properties = qdbus_cast<QVariantMap>(reply.arguments().first());
    const bool software = properties.value(QStringLiteral("WirelessEnabled")).toBool();
    const QVariant hardware = properties.value(QStringLiteral("WirelessHardwareEnabled"));
    // A radio switched off by its hardware switch cannot be turned on from here.
    const bool hardwareOn = hardware.typeId() != QMetaType::Bool || hardware.toBool();
    return SystemWiFiPowerSnapshot{
        .power = software && hardwareOn ? SystemWiFiPower::on : SystemWiFiPower::offOrUnavailable,
        .requiresAdministrator = permissionNeedsAdministrator(bus_),
        .canToggle = hardwareOn};
}

}  // namespace nimbrel
