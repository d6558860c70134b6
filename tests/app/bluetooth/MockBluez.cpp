/*
 * Drives a mocked BlueZ over D-Bus by way of `control_`, the test's own connection to the bus.
 * Template methods go to the root object's mock interface, property changes to the object of one
 * device, whose path is worked out from its address. Calls wait for their reply, and an error
 * reply comes back as false instead of being thrown.
 */
#include "tests/app/bluetooth/MockBluez.h"

#include <QDBusMessage>

namespace nimbrel::testing_support {

namespace {

const QString bluezService = QStringLiteral("org.bluez");

// "aa:bb:cc:dd:ee:ff" becomes "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF". The address is copied
// because replace() changes the string in place, and toUpper() applies to the address alone, not
// to the prefix.
QString devicePath(const QString& address) {
    return QStringLiteral("/org/bluez/hci0/dev_") +
           QString(address).replace(QLatin1Char(':'), QLatin1Char('_')).toUpper();
}

bool answered(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

// `control` has been moved from, so the process is given the member `control_`, which is declared,
// and therefore built, before `process_`.
MockBluez::MockBluez(const std::string& busAddress, QDBusConnection control)
    : control_(std::move(control)),
      process_(busAddress, DBusMockProcess::Bus::system, QStringLiteral("bluez5"), bluezService, control_) {}

bool MockBluez::call(const QString& method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(bluezService, QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), method);
    message.setArguments(arguments);
    return answered(control_.call(message));
}

// Replaces the root object's GetManagedObjects with code of the test's own. The Python statement
// passed along is the working answer for later calls: the properties of each mocked object except
// the root.
bool MockBluez::failReadings(int count) {
    return answered(callMock(
        control_, bluezService, QStringLiteral("/"), QStringLiteral("AddMethod"),
        {QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"), QString(),
         QStringLiteral("a{oa{sa{sv}}}"),
         failingFirstCallsCode(
             count,
             QStringLiteral("ret = {dbus.ObjectPath(k): objects[k].props for k in objects.keys() if k != '/'}"))}));
}

bool MockBluez::updateDevice(const QString& address, const QString& interface, const QVariantMap& properties,
                             bool addInterface) {
    const QString path = devicePath(address);
    const auto mockCall = [&](const QString& method) {
        return answered(callMock(control_, bluezService, path, method, {interface, properties}));
    };
    // The interface has to exist before its properties are updated, so AddProperties goes first;
    // if it is refused, the update is not sent.
    return (!addInterface || mockCall(QStringLiteral("AddProperties"))) && mockCall(QStringLiteral("UpdateProperties"));
}

}  // namespace nimbrel::testing_support
