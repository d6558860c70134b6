/*
 * Drives a mocked NetworkManager that runs as a process on the test's bus. Setup goes through
 * mock, which sends one control call and throws when it is refused. To fail, refuse or hold an
 * answer, a D-Bus method of the mock is replaced by a Python snippet. Holding uses two files in
 * gates_: the snippet creates held when a call arrives, then waits until the test creates go.
 */
#include "tests/support/MockNetworkManager.h"

#include <filesystem>
#include <stdexcept>

#include <QDBusMessage>
#include <QDBusVariant>

namespace nimbrel::testing_support {

namespace {

const QString managerName = QStringLiteral("org.freedesktop.NetworkManager");
const QString managerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The manager's Metered answer "no".
constexpr uint meteredNo = 2;
// The manager's properties, whatever interface is asked for.
const QString readingCode = QStringLiteral("ret = self.props[args[0]]");

}  // namespace

// The parameter is moved from first, so process_ is given control_, which must stay declared ahead
// of it.
MockNetworkManager::MockNetworkManager(const std::string& busAddress, QDBusConnection control)
    : control_(std::move(control)),
      process_(busAddress, DBusMockProcess::Bus::system, QStringLiteral("networkmanager"), managerName, control_) {
    mock(QStringLiteral("AddProperties"),
         {managerName, QVariantMap{{QStringLiteral("PrimaryConnectionType"), QStringLiteral("802-11-wireless")},
                                   {QStringLiteral("Metered"), meteredNo}}});
}

void MockNetworkManager::addWiFiDevice(const QString& name) {
    mock(QStringLiteral("AddWiFiDevice"), {name, name, 100});
}

// Each entry is a call of its own, in key order; if one is refused, mock throws with the earlier
// ones already applied.
void MockNetworkManager::setManagerProperties(const QVariantMap& changed) {
    for (auto entry = changed.begin(); entry != changed.end(); ++entry) {
        mock(QStringLiteral("SetProperty"),
             {managerPath, managerName, entry.key(), QVariant::fromValue(QDBusVariant(entry.value()))});
    }
}

void MockNetworkManager::refuseWrites(const QString& errorName) {
    mock(QStringLiteral("AddMethod"),
         {propertiesInterface, QStringLiteral("Set"), QStringLiteral("ssv"), QString(),
          QStringLiteral("raise dbus.exceptions.DBusException('refused', name='%1')").arg(errorName)});
}

// Replaces the same GetAll as holdReadings, so whichever was called last decides.
void MockNetworkManager::failReadings(int count) {
    mock(QStringLiteral("AddMethod"), {propertiesInterface, QStringLiteral("GetAll"), QStringLiteral("s"),
                                       QStringLiteral("a{sv}"), failingFirstCallsCode(count, readingCode)});
}

int MockNetworkManager::readingCount() const {
    return static_cast<int>(mockedCalls(control_, managerName, managerPath, QStringLiteral("GetAll")).size());
}

void MockNetworkManager::answerWiFiPermission(const QString& answer) {
    mock(QStringLiteral("AddMethod"),
         {managerName, QStringLiteral("GetPermissions"), QString(), QStringLiteral("a{ss}"),
          QStringLiteral("ret = {'org.freedesktop.NetworkManager.enable-disable-wifi': '%1'}").arg(answer)});
}

// The wait watches a file because the sleeping snippet keeps the mock from serving further calls,
// a release sent over the bus included. The closing newline lets callers append their answer code
// as statements after the loop.
QString MockNetworkManager::holdCode() const {
    return QStringLiteral(
               "import os, time\n"
               "open('%1', 'w').close()\n"
               "while not os.path.exists('%2'):\n"
               "    time.sleep(0.01)\n")
        .arg(QString::fromStdString((gates_ / "held").string()), QString::fromStdString((gates_ / "go").string()));
}

void MockNetworkManager::holdReadings() {
    closeGate();
    mock(QStringLiteral("AddMethod"), {propertiesInterface, QStringLiteral("GetAll"), QStringLiteral("s"),
                                       QStringLiteral("a{sv}"), holdCode() + readingCode});
}

void MockNetworkManager::holdDeviceList() {
    closeGate();
    // The filter keeps paths such as /org/freedesktop/NetworkManager/Devices/wlan0 and drops the
    // manager's own.
    mock(QStringLiteral("AddMethod"),
         {managerName, QStringLiteral("GetDevices"), QString(), QStringLiteral("ao"),
          holdCode() + QStringLiteral("ret = [k for k in objects.keys() if '/Devices' in k]")});
}

void MockNetworkManager::holdWrites() {
    closeGate();
    // The new value is stored only after the wait, so a held write has changed nothing yet.
    mock(QStringLiteral("AddMethod"),
         {propertiesInterface, QStringLiteral("Set"), QStringLiteral("ssv"), QString(),
          holdCode() + QStringLiteral("self.UpdateProperties(args[0], {args[1]: args[2]})")});
}

// Must run before a holding snippet is installed: a leftover go would end the next wait at once,
// and a leftover held would make isHolding true before a call arrived.
void MockNetworkManager::closeGate() {
    std::filesystem::remove(gates_ / "held");
    std::filesystem::remove(gates_ / "go");
}

// Stays true after letHeldAnswersGo, until the next closeGate.
bool MockNetworkManager::isHolding() const {
    return std::filesystem::exists(gates_ / "held");
}

void MockNetworkManager::letHeldAnswersGo() {
    writeFile(gates_ / "go", "");
}

// False also when the call fails or returns nothing, so it alone does not prove that Wi-Fi is off.
bool MockNetworkManager::wirelessEnabled() const {
    QDBusMessage ask =
        QDBusMessage::createMethodCall(managerName, managerPath, propertiesInterface, QStringLiteral("Get"));
    ask << managerName << QStringLiteral("WirelessEnabled");
    const QDBusMessage reply = control_.call(ask);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

void MockNetworkManager::mock(const QString& method, const QVariantList& arguments) const {
    const QDBusMessage reply = callMock(control_, managerName, managerPath, method, arguments);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw std::runtime_error("the mock network manager refused " + method.toStdString() + ": " +
                                 reply.errorMessage().toStdString());
    }
}

}  // namespace nimbrel::testing_support
