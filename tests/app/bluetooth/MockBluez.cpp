#include "tests/app/bluetooth/MockBluez.h"

#include <stdexcept>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcessEnvironment>

#include "tests/support/ConditionWait.h"
#include "tests/support/DBusMockProcess.h"
#include "tests/support/QtApplication.h"

namespace nimbrel::testing_support {

namespace {

const QString bluezService = QStringLiteral("org.bluez");
const QString dbusmockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

QString devicePath(const QString& address) {
    return QStringLiteral("/org/bluez/hci0/dev_") +
           QString(address).replace(QLatin1Char(':'), QLatin1Char('_')).toUpper();
}

bool answered(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

MockBluez::MockBluez(const std::string& busAddress, QDBusConnection control) : control_(std::move(control)) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromStdString(busAddress));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    // The system's interpreter, which the Debian package python3-dbusmock installs into.
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                    QStringLiteral("--template"), QStringLiteral("bluez5")});
    const bool owned = processEventsUntil([this] {
        return process_.state() == QProcess::NotRunning ||
               control_.interface()->isServiceRegistered(bluezService).value();
    });
    if (!owned || process_.state() == QProcess::NotRunning) {
        throw std::runtime_error("the mock BlueZ did not start");
    }
}

MockBluez::~MockBluez() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(conditionDeadlineMs);
    }
}

bool MockBluez::call(const QString& method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(bluezService, QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), method);
    message.setArguments(arguments);
    return answered(control_.call(message));
}

bool MockBluez::failReadings(int count) {
    QDBusMessage message = QDBusMessage::createMethodCall(bluezService, QStringLiteral("/"), dbusmockInterface,
                                                          QStringLiteral("AddMethod"));
    message << QStringLiteral("org.freedesktop.DBus.ObjectManager") << QStringLiteral("GetManagedObjects") << QString()
            << QStringLiteral("a{oa{sa{sv}}}")
            << failingFirstCallsCode(
                   count,
                   QStringLiteral("ret = {dbus.ObjectPath(k): objects[k].props for k in objects.keys() if k != '/'}"));
    return answered(control_.call(message));
}

bool MockBluez::updateDevice(const QString& address, const QString& interface, const QVariantMap& properties,
                             bool addInterface) {
    const QString path = devicePath(address);
    const auto mockCall = [&](const QString& method) {
        QDBusMessage message = QDBusMessage::createMethodCall(bluezService, path, dbusmockInterface, method);
        message << interface << properties;
        return answered(control_.call(message));
    };
    return (!addInterface || mockCall(QStringLiteral("AddProperties"))) && mockCall(QStringLiteral("UpdateProperties"));
}

}  // namespace nimbrel::testing_support
