/*
 * Reads and switches the Wi-Fi radio through NetworkManager's D-Bus interface, with blocking calls
 * that share a time budget. start() arms the change signals and takes a first reading, and only if
 * that succeeds does setPower() accept writes. Each reading goes through readLocked(), which also
 * tells the signals whether the manager failed to answer. operationLock_ keeps start, snapshot and
 * setPower from overlapping, and the functions ending in Locked expect it to be held.
 */
#include "platform/system/NetworkManagerWiFiBackend.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>
#include <utility>

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include "platform/AppLogger.h"
#include "platform/dbus/DBusProperties.h"
#include "platform/system/NetworkManagerNames.h"

namespace nimbrel {

namespace {

// A machine has a handful of network devices; more are not looked at.
constexpr int mostDevices = 64;

// The time the manager has left to answer the calls of one read or write.
class AnswerDeadline {
public:
    // Measured on the steady clock, so that setting the system's time neither lengthens nor cuts
    // the budget.
    explicit AnswerDeadline(std::chrono::milliseconds budget) : end_(std::chrono::steady_clock::now() + budget) {}

    // The call's answer; a timeout's error when the time is up, without calling.
    QDBusMessage call(const QDBusConnection& bus, const QString& path, const char* interface, const char* method,
                      const QVariantList& arguments = {}) const {
        // Rounded up, so that zero means the time is really over: with 0.4 ms left the call still
        // gets 1 ms, where rounding down would refuse it.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            // The made-up error has the form of an error from the bus, so callers handle both in
            // one path.
            return QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.Timeout"),
                                             QStringLiteral("no time left to ask"));
        }
        QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(networkManagerService), path,
                                                              QLatin1String(interface), QLatin1String(method));
        message.setArguments(arguments);
        // The bus takes its timeout as an int in milliseconds, so a longer budget is capped and
        // does not overflow.
        return bus.call(message, QDBus::Block, static_cast<int>(std::min<long long>(left, INT_MAX)));
    }

    // Lets busBy() be given the same end as the calls that follow it.
    std::chrono::steady_clock::time_point end() const { return end_; }

private:
    std::chrono::steady_clock::time_point end_;
};

// An argument is required because callers take the first one without looking. The answer to a
// property's Set has none, so setPower() checks the message type itself.
bool isReply(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

// Get wraps its value in a D-Bus variant, which is taken off here. A failed call gives an invalid
// QVariant, which the caller tells by its type.
QVariant property(const AnswerDeadline& deadline, const QDBusConnection& bus, const QString& path,
                  const char* interface, const char* name) {
    const QDBusMessage reply =
        deadline.call(bus, path, dbusPropertiesInterface, "Get", {QLatin1String(interface), QLatin1String(name)});
    return isReply(reply) ? reply.arguments().first().value<QDBusVariant>().variant() : QVariant();
}

// Nobody owns the manager's name on the bus, as when NetworkManager is not running; callers report
// this as having no Wi-Fi, not as a failed operation.
bool isServiceMissing(const QDBusMessage& reply) {
    return reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// Whether the manager lists a Wi-Fi device; nothing, and the error in `failure`, when it did not answer.
std::optional<bool> hasWiFiDevice(const AnswerDeadline& deadline, const QDBusConnection& bus, QDBusError& failure) {
    const QDBusMessage reply =
        deadline.call(bus, QLatin1String(networkManagerPath), networkManagerInterface, "GetDevices");
    if (!isReply(reply)) {
        if (isServiceMissing(reply)) return false;
        failure = QDBusError(reply);
        return std::nullopt;
    }
    const auto list = reply.arguments().first().value<QDBusArgument>();
    // The signature "ao" is an array of object paths. It is checked before the extraction, which
    // presumes that form; an answer of another form counts as listing no Wi-Fi device.
    if (list.currentSignature() != QLatin1String("ao")) return false;
    QList<QDBusObjectPath> devices;
    list >> devices;
    int looked = 0;
    for (const auto& device : devices) {
        // Each device costs a call out of the same budget. The count goes up before the test, so
        // the 64th device is still asked and the 65th ends the loop.
        if (++looked > mostDevices) break;
        const QVariant type = property(deadline, bus, device.path(), networkManagerDeviceInterface, "DeviceType");
        // The type is compared as well as the number, so an invalid or oddly typed value never
        // matches.
        if (type.typeId() == QMetaType::UInt && type.toUInt() == networkManagerWiFiDeviceType) return true;
    }
    return false;
}

// Whether turning Wi-Fi on or off asks for an administrator; false when the manager does not say.
bool permissionNeedsAdministrator(const AnswerDeadline& deadline, const QDBusConnection& bus) {
    const QDBusMessage reply =
        deadline.call(bus, QLatin1String(networkManagerPath), networkManagerInterface, "GetPermissions");
    if (!isReply(reply)) return false;
    const auto map = reply.arguments().first().value<QDBusArgument>();
    // "a{ss}" is a dictionary from strings to strings, here from permission to answer.
    if (map.currentSignature() != QLatin1String("a{ss}")) return false;
    QMap<QString, QString> permissions;
    map >> permissions;
    // A permission missing from the map gives an empty string, which is not "auth", so no
    // administrator is announced.
    return permissions.value(QLatin1String(wifiPowerPermission)) == QLatin1String("auth");
}

bool isAuthorizationRefusal(const QDBusMessage& reply) {
    // Refusals come under the bus's own error names as well as the manager's; the list is built
    // once, at the first call.
    static const QStringList refusals{
        QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
        QStringLiteral("org.freedesktop.DBus.Error.AuthFailed"),
        QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
        QStringLiteral("org.freedesktop.NetworkManager.PermissionDenied"),
    };
    return refusals.contains(reply.errorName());
}

}  // namespace

// The connection is copied for manager_ and moved into signals_, which relies on manager_ being
// declared first.
NetworkManagerWiFiBackend::NetworkManagerWiFiBackend(std::shared_ptr<NetworkManagerConnection> manager,
                                                     std::chrono::milliseconds answerDeadline)
    : manager_(manager), answerDeadline_(answerDeadline), signals_(std::move(manager)) {}

NetworkManagerWiFiBackend::~NetworkManagerWiFiBackend() = default;

SystemControlResult<SystemWiFiPowerSnapshot> NetworkManagerWiFiBackend::start(SystemControlEventHandler onEvent) {
    const std::lock_guard lock(operationLock_);
    // Cleared before anything can fail, so that a restart that does not succeed leaves writes
    // refused even if an earlier start had allowed them.
    isActive_ = false;
    if (!signals_.isListening()) {
        AppLogger::services().error(
            QStringLiteral("Wi-Fi power monitoring failed: the bus delivers no property changes"));
        return SystemControlFailure::monitoringUnavailable;
    }
    // Armed before the first reading, so that no change after it goes unheard; and left armed when the
    // reading fails, so that the manager coming (back), or its first Wi-Fi device, is told without
    // anyone asking again.
    signals_.arm(std::move(onEvent));
    auto first = readLocked();
    // Signals may be armed while this is false: after a failed first reading changes are still
    // heard, but setPower() stays refused until a later start reads successfully.
    isActive_ = std::holds_alternative<SystemWiFiPowerSnapshot>(first);
    return first;
}

void NetworkManagerWiFiBackend::stop() {
    // Writes that find the flag cleared are refused; snapshot() does not look at it and still
    // reads.
    isActive_ = false;
    signals_.disarm();
}

SystemControlResult<SystemWiFiPowerSnapshot> NetworkManagerWiFiBackend::snapshot() {
    const std::lock_guard lock(operationLock_);
    return readLocked();
}

SystemControlResult<SystemWiFiPowerSnapshot> NetworkManagerWiFiBackend::setPower(bool on) {
    const std::lock_guard lock(operationLock_);
    if (!isActive_) return SystemControlFailure::monitoringUnavailable;
    const AnswerDeadline deadline(answerDeadline_);
    // Set expects the value as a variant, so the bool is wrapped in a QDBusVariant; sent bare, it
    // would have the wrong signature.
    const QDBusMessage reply = deadline.call(manager_->busBy(deadline.end()), QLatin1String(networkManagerPath),
                                             dbusPropertiesInterface, "Set",
                                             {QLatin1String(networkManagerInterface), QStringLiteral("WirelessEnabled"),
                                              QVariant::fromValue(QDBusVariant(on))});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        AppLogger::services().error(QStringLiteral("Wi-Fi power write failed (%1)").arg(reply.errorName()));
        // A missing manager is sorted out first, then refusals that an administrator could lift;
        // whatever is left, a timeout included, is a failed operation.
        if (isServiceMissing(reply)) return SystemControlFailure::noWiFiInterface;
        return isAuthorizationRefusal(reply) ? SystemControlFailure::authorizationRequired
                                             : SystemControlFailure::operationFailed;
    }
    // The manager's reply says only that the write was accepted, so the radio is read back. This
    // reading starts a budget of its own: with an answer deadline of 2 seconds, write and reading
    // together may take about 4.
    auto after = readLocked();
    const auto* read = std::get_if<SystemWiFiPowerSnapshot>(&after);
    // Turning on a radio whose hardware switch is off can be accepted and still read back as off,
    // which is reported as a failure. A reading that itself failed is passed on with its own
    // reason.
    if (read != nullptr && (read->power == SystemWiFiPower::on) != on) return SystemControlFailure::operationFailed;
    return after;
}

// Tells the signals how the reading ended, so that a manager that failed it is read again.
SystemControlResult<SystemWiFiPowerSnapshot> NetworkManagerWiFiBackend::readLocked() {
    // Stays empty when the manager answered and merely lists no Wi-Fi device: that reading is
    // complete, though its result is noWiFiInterface.
    std::optional<QDBusError> failure;
    auto reading = readOnceLocked(failure);
    signals_.readingEnded(std::move(failure));
    return reading;
}

SystemControlResult<SystemWiFiPowerSnapshot> NetworkManagerWiFiBackend::readOnceLocked(
    std::optional<QDBusError>& failure) {
    // One budget covers getting the bus, the properties, the device list, each device asked and
    // the permissions, so the number of calls does not multiply the wait.
    const AnswerDeadline deadline(answerDeadline_);
    const QDBusConnection bus = manager_->busBy(deadline.end());
    const QDBusMessage reply = deadline.call(bus, QLatin1String(networkManagerPath), dbusPropertiesInterface, "GetAll",
                                             {QLatin1String(networkManagerInterface)});
    if (!isReply(reply)) {
        // Set for a missing manager too, so the signals learn of it although the caller is told
        // only that there is no Wi-Fi.
        failure = QDBusError(reply);
        return isServiceMissing(reply) ? SystemControlFailure::noWiFiInterface : SystemControlFailure::operationFailed;
    }
    QDBusError deviceListFailure;
    const auto wifiDevice = hasWiFiDevice(deadline, bus, deviceListFailure);
    // Three outcomes are kept apart: no value means the list could not be had, false that it holds
    // no Wi-Fi device, true that it does.
    if (!wifiDevice) {
        failure = deviceListFailure;
        return SystemControlFailure::operationFailed;
    }
    if (!*wifiDevice) return SystemControlFailure::noWiFiInterface;
    const auto properties = qdbus_cast<QVariantMap>(reply.arguments().first());
    // A missing property reads as false, so the radio then counts as off.
    const bool software = properties.value(QStringLiteral("WirelessEnabled")).toBool();
    // Only a bool that says false counts as switched off; a manager that leaves the property out,
    // or gives it another type, does not block the toggle.
    const QVariant hardware = properties.value(QStringLiteral("WirelessHardwareEnabled"));
    // A radio switched off by its hardware switch cannot be turned on from here.
    const bool hardwareOn = hardware.typeId() != QMetaType::Bool || hardware.toBool();
    // Software on with the hardware switch off gives power off and canToggle false; software off
    // with the hardware on gives power off and canToggle true. The permissions are asked last,
    // with whatever time remains, and going unanswered there does not spoil the reading.
    return SystemWiFiPowerSnapshot{.power = software && hardwareOn ? SystemWiFiPower::on : SystemWiFiPower::off,
                                   .requiresAdministrator = permissionNeedsAdministrator(deadline, bus),
                                   .canToggle = hardwareOn};
}

}  // namespace nimbrel
