#include "tests/support/MockNetworkManager.h"

#include <filesystem>
#include <stdexcept>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcessEnvironment>

#include "tests/support/ConditionWait.h"
#include "tests/support/DBusMockProcess.h"
#include "tests/support/QtApplication.h"

namespace nimbrel::testing_support {

namespace {

const QString managerName = QStringLiteral("org.freedesktop.NetworkManager");
const QString managerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString mockControlInterface = QStringLiteral("org.freedesktop.DBus.Mock");

}  // namespace

MockNetworkManager::MockNetworkManager(const std::string& busAddress, QDBusConnection control)
    : control_(std::move(control)) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromStdString(busAddress));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    // The system's interpreter, which the Debian package python3-dbusmock installs into.
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                    QStringLiteral("--template"), QStringLiteral("networkmanager")});
    const bool owned = processEventsUntil([this] {
        return process_.state() == QProcess::NotRunning ||
               control_.interface()->isServiceRegistered(managerName).value();
    });
    if (!owned || process_.state() == QProcess::NotRunning) {
        throw std::runtime_error("the mock network manager did not start");
    }
}

MockNetworkManager::~MockNetworkManager() {
    kill();
}

void MockNetworkManager::kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(conditionDeadlineMs);
}

void MockNetworkManager::addWiFiDevice(const QString& name) {
    mock(QStringLiteral("AddWiFiDevice"), {name, name, 100});
}

void MockNetworkManager::setManagerProperty(const QString& name, const QVariant& value) {
    mock(QStringLiteral("SetProperty"), {managerPath, managerName, name, QVariant::fromValue(QDBusVariant(value))});
}

void MockNetworkManager::refuseWrites(const QString& errorName) {
    mock(QStringLiteral("AddMethod"),
         {QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"), QStringLiteral("ssv"), QString(),
          QStringLiteral("raise dbus.exceptions.DBusException('refused', name='%1')").arg(errorName)});
}

void MockNetworkManager::failReadings(int count) {
    mock(QStringLiteral("AddMethod"),
         {QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"), QStringLiteral("s"),
          QStringLiteral("a{sv}"), failingFirstCallsCode(count, QStringLiteral("ret = self.props[args[0]]"))});
}

void MockNetworkManager::answerWiFiPermission(const QString& answer) {
    mock(QStringLiteral("AddMethod"),
         {managerName, QStringLiteral("GetPermissions"), QString(), QStringLiteral("a{ss}"),
          QStringLiteral("ret = {'org.freedesktop.NetworkManager.enable-disable-wifi': '%1'}").arg(answer)});
}

QString MockNetworkManager::holdCode() const {
    return QStringLiteral(
               "import os, time\n"
               "open('%1', 'w').close()\n"
               "while not os.path.exists('%2'):\n"
               "    time.sleep(0.01)\n")
        .arg(QString::fromStdString((gates_ / "held").string()), QString::fromStdString((gates_ / "go").string()));
}

void MockNetworkManager::holdDeviceList() {
    closeGate();
    mock(QStringLiteral("AddMethod"),
         {managerName, QStringLiteral("GetDevices"), QString(), QStringLiteral("ao"),
          holdCode() + QStringLiteral("ret = [k for k in objects.keys() if '/Devices' in k]")});
}

void MockNetworkManager::holdWrites() {
    closeGate();
    mock(QStringLiteral("AddMethod"),
         {QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"), QStringLiteral("ssv"), QString(),
          holdCode() + QStringLiteral("self.UpdateProperties(args[0], {args[1]: args[2]})")});
}

void MockNetworkManager::closeGate() {
    std::filesystem::remove(gates_ / "held");
    std::filesystem::remove(gates_ / "go");
}

bool MockNetworkManager::isHolding() const {
    return std::filesystem::exists(gates_ / "held");
}

void MockNetworkManager::letHeldAnswersGo() {
    writeFile(gates_ / "go", "");
}

bool MockNetworkManager::wirelessEnabled() const {
    QDBusMessage ask = QDBusMessage::createMethodCall(
        managerName, managerPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    ask << managerName << QStringLiteral("WirelessEnabled");
    const QDBusMessage reply = control_.call(ask);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

void MockNetworkManager::mock(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(managerName, managerPath, mockControlInterface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = control_.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw std::runtime_error("the mock network manager refused " + method.toStdString() + ": " +
                                 reply.errorMessage().toStdString());
    }
}

}  // namespace nimbrel::testing_support
