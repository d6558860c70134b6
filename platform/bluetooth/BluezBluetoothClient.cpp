/*
 * Keeps a table of BlueZ's adapters and devices from a GetManagedObjects read and the signals
 * around it, and answers queries from that table without calling the bus. Once the bus settles,
 * the signals are connected and then the objects are read; answers and signals meet in apply,
 * whose isNew flag tells a change to report from a baseline entry. A change of the service's owner
 * empties the table. Handlers note the host and access state before changing anything and hand it
 * to tellStateIfChanged, so state observers hear only of real differences.
 */
#include "platform/bluetooth/BluezBluetoothClient.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>

#include "core/bluetooth/BluetoothAuthorizationState.h"
#include "core/bluetooth/BluetoothDeviceText.h"
#include "core/text/OutsideText.h"
#include "platform/dbus/DBusProperties.h"

namespace nimbrel {

namespace {

constexpr const char* objectManagerInterface = "org.freedesktop.DBus.ObjectManager";
constexpr const char* adapterInterface = "org.bluez.Adapter1";
constexpr const char* deviceInterface = "org.bluez.Device1";
constexpr const char* batteryInterface = "org.bluez.Battery1";
// BlueZ answers at once; one that has not within this is late.
constexpr DBusReadRetry::Schedule objectsReadSchedule{.first = std::chrono::seconds(5)};
// Far above a Bluetooth name (248 bytes) or address.
constexpr auto maximumTextLength = static_cast<qsizetype>(OutsideText::maximumLength);

using ManagedObjects = QMap<QDBusObjectPath, QMap<QString, QVariantMap>>;

// Nothing for a value that is not a string, so a property of an unexpected type reads as absent.
// The text is cut before it is converted, so the limit counts UTF-16 units, not bytes.
std::optional<std::string> boundedText(const QVariant& value) {
    if (value.metaType().id() != QMetaType::QString) {
        return std::nullopt;
    }
    const QString text = value.toString().left(maximumTextLength);
    // An empty name is no name.
    return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
}

template <typename T>
bool demarshalled(const QVariant& argument, T& into) {
    // Qt hands over containers it has not unpacked as a QDBusArgument; a value of another type is
    // refused and leaves `into` untouched.
    if (argument.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return false;
    }
    argument.value<QDBusArgument>() >> into;
    return true;
}

// Without the service there is nothing to be allowed or denied, only no host controller, until it comes.
constexpr std::int64_t accessWithoutService = BluetoothAccessRaw::allowedAlways;

// The access a refused GetManagedObjects leaves.
std::int64_t accessAfterRefusal(const QString& errorName) {
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.AccessDenied")) {
        return BluetoothAccessRaw::denied;
    }
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        return accessWithoutService;
    }
    return BluetoothAccessRaw::notDetermined;
}

}  // namespace

// read_ is handed a reference to the watch and ownerChanges_ calls it, so service_ must be
// constructed before both; the order that counts is that of the members' declarations in the
// class.
BluezBluetoothClient::BluezBluetoothClient(std::shared_ptr<DesktopBus> bus)
    : bus_(std::move(bus)),
      service_(std::make_shared<DBusNameOwnerWatch>(bus_, QLatin1String(serviceName))),
      access_(BluetoothAccessRaw::notDetermined),
      read_(
          *service_, [this] { readManagedObjects(); }, [this](const QDBusError& error) { readFailed(error); },
          objectsReadSchedule),
      ownerChanges_(service_->addOwnerObserver([this](bool owned) { ownerChanged(owned); })) {
    settled_ = bus_->whenSettled([this](const QDBusConnection&) {
        // Signals first, then the read: a device that appears between the two is announced by a
        // signal or held in the answer, not lost.
        signalsConnected_ = connectSignals();
        read_.readNow();
    });
}

BluezBluetoothClient::~BluezBluetoothClient() = default;

bool BluezBluetoothClient::connectSignals() {
    const QString name = QLatin1String(serviceName);
    QDBusConnection bus = bus_->connection();
    // Starts from the connection's own state. Each bus.connect stands to the left of && so that it
    // is tried even when an earlier one failed; the result is true only if all of them succeeded.
    bool connected = bus.isConnected();
    connected = bus.connect(name, QStringLiteral("/"), QLatin1String(objectManagerInterface),
                            QStringLiteral("InterfacesAdded"), this, SLOT(interfacesAdded(QDBusMessage))) &&
                connected;
    connected = bus.connect(name, QStringLiteral("/"), QLatin1String(objectManagerInterface),
                            QStringLiteral("InterfacesRemoved"), this, SLOT(interfacesRemoved(QDBusMessage))) &&
                connected;
    // Every object of the service: adapters, devices and their batteries.
    connected = bus.connect(name, QString(), QLatin1String(dbusPropertiesInterface),
                            QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QDBusMessage))) &&
                connected;
    return connected;
}

void BluezBluetoothClient::readManagedObjects() {
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(serviceName), QStringLiteral("/"),
                                                       QLatin1String(objectManagerInterface),
                                                       QStringLiteral("GetManagedObjects"));
    // The service is started by the system when an adapter is plugged in, never by this client.
    call.setAutoStartService(false);
    read_.send(bus_->connection(), call, [this](const QDBusMessage& reply) { managedObjectsRead(reply); });
}

void BluezBluetoothClient::managedObjectsRead(const QDBusMessage& reply) {
    const bool hostBefore = hostControllerAvailable();
    const std::int64_t accessBefore = access_;
    ManagedObjects objects;
    // An answer of another shape leaves the tables as they were and changes only the access, to
    // restricted.
    if (reply.arguments().size() != 1 || !demarshalled(reply.arguments().constFirst(), objects)) {
        access_ = BluetoothAccessRaw::restricted;
        tellStateIfChanged(hostBefore, accessBefore);
        return;
    }
    access_ = BluetoothAccessRaw::allowedAlways;
    // The first answer is the baseline: what it holds is there already, nothing connects.
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        // False keeps the connection observers quiet; state observers are told at most once,
        // below, when all objects are in.
        applyObject(object.key().path(), object.value(), false);
    }
    tellStateIfChanged(hostBefore, accessBefore);
}

// A refusal by the bus is an answer of the service's; a read that failed otherwise or is late leaves
// Bluetooth undetermined until it is read.
void BluezBluetoothClient::readFailed(const QDBusError& error) {
    const bool hostBefore = hostControllerAvailable();
    const std::int64_t accessBefore = access_;
    access_ = accessAfterRefusal(error.name());
    tellStateIfChanged(hostBefore, accessBefore);
}

// Whatever was known goes with the owner: a new one is read afresh (the read follows the name).
void BluezBluetoothClient::ownerChanged(bool owned) {
    const bool hostBefore = hostControllerAvailable();
    const std::int64_t accessBefore = access_;
    forgetEverything();
    // forgetEverything has set notDetermined, which stays while a new owner is still to be read.
    // When the service goes after a good read, the access is allowedAlways both before and after,
    // so observers are told only if a powered adapter was lost with it.
    if (!owned) access_ = accessWithoutService;
    tellStateIfChanged(hostBefore, accessBefore);
}

// lastToken_ is not reset, so a device read again afterwards gets a token that no earlier one had.
void BluezBluetoothClient::forgetEverything() {
    adapters_.clear();
    devices_.clear();
    access_ = BluetoothAccessRaw::notDetermined;
}

void BluezBluetoothClient::tellStateIfChanged(bool hostBefore, std::int64_t accessBefore) {
    if (hostBefore != hostControllerAvailable() || accessBefore != access_) {
        states_.notify();
    }
}

// Merges one interface's properties into the table. Properties missing from the map keep their
// values, so the same code serves a whole object and a change of a single property. With isNew
// false nothing is reported. Interfaces other than adapter, device and battery are ignored.
void BluezBluetoothClient::apply(const QString& path, const QString& interface, const QVariantMap& properties,
                                 bool isNew) {
    if (interface == QLatin1String(adapterInterface)) {
        const auto powered = properties.constFind(QStringLiteral("Powered"));
        if (powered != properties.cend() && powered->metaType().id() == QMetaType::Bool) {
            adapters_[path] = powered->toBool();
        } else if (!adapters_.contains(path)) {
            // An adapter not known yet counts as off until it reports Powered; for a known one, a
            // change without Powered leaves its state alone.
            adapters_[path] = false;
        }
        return;
    }
    const bool isDevice = interface == QLatin1String(deviceInterface);
    if (!isDevice && interface != QLatin1String(batteryInterface)) {
        return;
    }
    auto found = devices_.find(path);
    if (found == devices_.end()) {
        // Only the device interface makes an entry: a battery at an unknown path is dropped, and
        // so is a new device once the table holds maximumDevices. Known devices are still updated
        // when it is full.
        if (!isDevice || devices_.size() >= maximumDevices) {
            return;
        }
        // Each entry gets a fresh token, so a device removed and added again at the same path
        // counts as another one.
        found = devices_.emplace(path, DeviceObject{.device = {.sessionToken = ++lastToken_}}).first;
    }
    DeviceObject& object = found->second;
    if (!isDevice) {
        const auto percentage = properties.constFind(QStringLiteral("Percentage"));
        if (percentage != properties.cend() && percentage->metaType().id() == QMetaType::UChar) {
            const int level = percentage->value<uchar>();
            // The level is a percentage: 85 is stored as it is, while 101 to 255 read as no level.
            setBattery(object, level <= 100 ? std::optional(level) : std::nullopt, isNew);
        }
        return;
    }
    BluetoothDevice& device = object.device;
    const bool wasConnected = device.isConnected;
    const bool hadName = device.displayName().has_value();
    for (auto property = properties.cbegin(); property != properties.cend(); ++property) {
        const QString& key = property.key();
        const QVariant& value = property.value();
        if (key == QLatin1String("Address")) {
            // A text that is empty or of the wrong type clears its field, whereas a Class,
            // Connected or Paired of the wrong type leaves the old value.
            device.address = boundedText(value);
        } else if (key == QLatin1String("Name")) {
            device.name = boundedText(value);
        } else if (key == QLatin1String("Alias")) {
            device.alias = boundedText(value);
        } else if (key == QLatin1String("Class") && value.metaType().id() == QMetaType::UInt) {
            // Bits 8-12 the major class, 2-7 the minor class.
            device.majorClass = (value.toUInt() >> 8) & 0x1F;
            // For example, 0x240404 gives major class 4 and minor class 1.
            device.minorClass = (value.toUInt() >> 2) & 0x3F;
        } else if (key == QLatin1String("Connected") && value.metaType().id() == QMetaType::Bool) {
            device.isConnected = value.toBool();
        } else if (key == QLatin1String("Paired") && value.metaType().id() == QMetaType::Bool) {
            object.paired = value.toBool();
        }
    }
    // Without a name of the user's or of the device's, the service gives the address as the alias.
    if (device.alias && device.address &&
        normalizedAddressText(*device.alias) == normalizedAddressText(*device.address)) {
        // Checked on the merged device, since a change may bring only one of the two, and before
        // displayName() is asked again below.
        device.alias.reset();
    }
    if (!isNew) {
        return;
    }
    // A copy: an observer may change the table.
    const BluetoothDevice told = device;
    // At most one of these is reported for a change: a device that connects and gets its name
    // together is reported as connected only, and a name that arrives while it is disconnected is
    // not reported.
    if (told.isConnected && !wasConnected) {
        connections_.notify(ConnectionChange::connect, told);
    } else if (!told.isConnected && wasConnected) {
        connections_.notify(ConnectionChange::disconnect, told);
    } else if (told.isConnected && told.displayName() && !hadName) {
        connections_.notify(ConnectionChange::nameResolved, told);
    }
}

void BluezBluetoothClient::setBattery(DeviceObject& object, std::optional<int> level, bool tell) {
    // A level repeated, or a removal when there was none, is no change.
    if (object.battery == level) {
        return;
    }
    object.battery = level;
    if (tell) {
        // A copy: an observer may change the table.
        const BluetoothDevice told = object.device;
        connections_.notify(ConnectionChange::batteryChanged, told);
    }
}

void BluezBluetoothClient::applyObject(const QString& path, const InterfaceMap& interfaces, bool isNew) {
    // The device first, so that its battery finds it.
    if (const auto device = interfaces.constFind(QLatin1String(deviceInterface)); device != interfaces.cend()) {
        apply(path, device.key(), device.value(), isNew);
    }
    for (auto interface = interfaces.cbegin(); interface != interfaces.cend(); ++interface) {
        if (interface.key() != QLatin1String(deviceInterface)) {
            apply(path, interface.key(), interface.value(), isNew);
        }
    }
}

void BluezBluetoothClient::interfacesAdded(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    InterfaceMap interfaces;
    if (arguments.size() != 2 || arguments.at(0).metaType() != QMetaType::fromType<QDBusObjectPath>() ||
        !demarshalled(arguments.at(1), interfaces)) {
        return;
    }
    const bool hostBefore = hostControllerAvailable();
    applyObject(arguments.at(0).value<QDBusObjectPath>().path(), interfaces, true);
    // This signal does not touch the access, so its present value stands for both sides and only
    // the host controller can make a difference.
    tellStateIfChanged(hostBefore, access_);
}

void BluezBluetoothClient::interfacesRemoved(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 2 || arguments.at(0).metaType() != QMetaType::fromType<QDBusObjectPath>()) {
        return;
    }
    const QString path = arguments.at(0).value<QDBusObjectPath>().path();
    const QStringList interfaces = arguments.at(1).toStringList();
    const bool hostBefore = hostControllerAvailable();
    if (interfaces.contains(QLatin1String(adapterInterface))) {
        adapters_.erase(path);
    }
    // When battery and device go together, the lost level is reported first, while the device is
    // still in the table, and the disconnection follows.
    if (interfaces.contains(QLatin1String(batteryInterface))) {
        if (const auto found = devices_.find(path); found != devices_.end()) {
            setBattery(found->second, std::nullopt, true);
        }
    }
    if (interfaces.contains(QLatin1String(deviceInterface))) {
        // Looked up again, since observers told of the battery may have changed the table.
        if (const auto found = devices_.find(path); found != devices_.end()) {
            const BluetoothDevice gone = found->second.device;
            // Erased before the report, which is made from the copy: `found` is invalid from here
            // on, and an observer that asks for the token finds nothing.
            devices_.erase(found);
            if (gone.isConnected) {
                connections_.notify(ConnectionChange::disconnect, gone);
            }
        }
    }
    tellStateIfChanged(hostBefore, access_);
}

void BluezBluetoothClient::propertiesChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    QVariantMap changed;
    // The signal carries the interface, the changed values and the names of invalidated
    // properties; the last are not read.
    if (arguments.size() < 2 || arguments.at(0).metaType().id() != QMetaType::QString ||
        !demarshalled(arguments.at(1), changed)) {
        return;
    }
    const QString path = message.path();
    const QString interface = arguments.at(0).toString();
    // apply would make an entry for an unknown adapter. Here that could bring back one already
    // removed or come ahead of the baseline, so adapters enter only through applyObject.
    if (interface == QLatin1String(adapterInterface) && !adapters_.contains(path)) {
        return;
    }
    const bool hostBefore = hostControllerAvailable();
    apply(path, interface, changed, true);
    tellStateIfChanged(hostBefore, access_);
}

bool BluezBluetoothClient::hostControllerAvailable() const {
    // One powered adapter among several is enough; with none known the answer is false.
    return std::any_of(adapters_.begin(), adapters_.end(), [](const auto& adapter) { return adapter.second; });
}

std::vector<BluetoothDevice> BluezBluetoothClient::pairedDevices() const {
    std::vector<BluetoothDevice> devices;
    for (const auto& [path, object] : devices_) {
        // A device that is neither paired nor connected, such as one only found by a scan, stays
        // in the table but is left out here.
        if (object.paired || object.device.isConnected) {
            devices.push_back(object.device);
        }
    }
    return devices;
}

std::optional<BluetoothDevice> BluezBluetoothClient::device(std::uint64_t sessionToken) const {
    for (const auto& [path, object] : devices_) {
        if (object.device.sessionToken == sessionToken) {
            return object.device;
        }
    }
    return std::nullopt;
}

std::optional<BluetoothBatteryLevels> BluezBluetoothClient::battery(const std::string& normalizedAddress) const {
    for (const auto& [path, object] : devices_) {
        // The address asked for must be normalized already; only the stored one is normalized
        // here. A device without a level or an address is passed over.
        if (object.battery && object.device.address &&
            normalizedAddressText(*object.device.address) == normalizedAddress) {
            // BlueZ reports one level per device: no separate buds or case.
            return BluetoothBatteryLevels(object.battery, std::nullopt, std::nullopt, std::nullopt);
        }
    }
    return std::nullopt;
}

std::optional<Subscription> BluezBluetoothClient::observeConnections(ConnectionObserver observer) {
    // On a bus still waiting, the signals are connected once it is settled.
    if (bus_->isSettled() && !signalsConnected_) {
        // Connecting is tried once more here, because without the signals an observer would hear
        // nothing; if it fails again, the subscription is refused.
        signalsConnected_ = connectSignals();
        if (!signalsConnected_) {
            return std::nullopt;
        }
    }
    return connections_.add([observer = std::move(observer)](ConnectionChange change, const BluetoothDevice& device) {
        observer.tell(change, device);
    });
}

Subscription BluezBluetoothClient::observeState(std::function<void()> observer) {
    return states_.add(std::move(observer));
}

}  // namespace nimbrel
