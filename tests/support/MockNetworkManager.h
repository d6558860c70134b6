#pragma once

#include <string>

#include <QDBusConnection>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "tests/support/DBusMockProcess.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel::testing_support {

// python3-dbusmock's NetworkManager on a test's private bus, started as that bus were the system bus:
// the manager's properties (State, PrimaryConnectionType, Metered, WirelessEnabled, ...) answered and set
// through the standard properties interface, with PropertiesChanged, and devices added on the test's
// request. At first the path is fully connected over Wi-Fi and not metered, with no device. Ended (and
// waited for) when the object goes.
class MockNetworkManager {
public:
    // Starts the manager on the bus at `busAddress` and waits until it owns its name; throws
    // std::runtime_error when it does not. `control` is a connection of the test's own to that bus.
    MockNetworkManager(const std::string& busAddress, QDBusConnection control);
    MockNetworkManager(const MockNetworkManager&) = delete;
    MockNetworkManager& operator=(const MockNetworkManager&) = delete;

    // Adds a Wi-Fi device named `name`.
    void addWiFiDevice(const QString& name);
    // Sets the manager's properties as the manager itself would, signalling each change.
    void setManagerProperties(const QVariantMap& changed);
    // From now on, every property write is refused with the D-Bus error `errorName`.
    void refuseWrites(const QString& errorName);
    // The manager's next `count` readings of its properties (GetAll) fail, as a manager not yet ready's do.
    void failReadings(int count);
    // How many readings of its properties (GetAll) the manager was asked for since `failReadings` or
    // `holdReadings` took them over.
    int readingCount() const;
    // From now on, the manager answers GetPermissions with `answer` for Wi-Fi power ("yes", "auth", ...).
    void answerWiFiPermission(const QString& answer);
    // From now on, the manager holds its answer to a reading of its properties (GetAll), to GetDevices,
    // or to a property write (which it then carries out), until the test lets held answers go; meanwhile
    // it answers nothing at all. Each hold waits anew, also after earlier answers were let go.
    void holdReadings();
    void holdDeviceList();
    void holdWrites();
    // Whether a held call has come in and waits.
    bool isHolding() const;
    void letHeldAnswersGo();
    // Ends the manager at once, as a crash would.
    void kill() { process_.kill(); }
    // WirelessEnabled as the manager holds it.
    bool wirelessEnabled() const;

private:
    void mock(const QString& method, const QVariantList& arguments) const;
    // Python that marks a held call as come in and waits until the test lets it go.
    QString holdCode() const;
    // Held calls from now on wait again.
    void closeGate();

    QDBusConnection control_;
    DBusMockProcess process_;
    ScratchFolder gates_;
};

}  // namespace nimbrel::testing_support
