#pragma once

#include <string>

#include <QDBusConnection>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "tests/support/DBusMockProcess.h"

namespace nimbrel::testing_support {

// python3-dbusmock's BlueZ on a test's private bus, standing for the system bus: adapters and devices
// added, connected and changed through its mock interface, as BlueZ would announce them. Ended (and
// waited for) when the object goes.
class MockBluez {
public:
    // Starts it on the bus at `busAddress` and waits until it owns its name; throws std::runtime_error
    // when it does not. `control` is a connection of the test's own to that bus.
    MockBluez(const std::string& busAddress, QDBusConnection control);
    MockBluez(const MockBluez&) = delete;
    MockBluez& operator=(const MockBluez&) = delete;

    // A method of the template ("AddAdapter", "AddDevice", "ConnectDevice", ...); false on an error reply.
    bool call(const QString& method, const QVariantList& arguments);
    // The next `count` readings of the object manager (GetManagedObjects) fail, as a BlueZ not yet ready's
    // do; false when the mock refuses.
    bool failReadings(int count);
    // Changes properties of one interface of the device with this address on "hci0", announcing them;
    // the interface is added to the object first when `addInterface` is set.
    bool updateDevice(const QString& address, const QString& interface, const QVariantMap& properties,
                      bool addInterface = false);

private:
    QDBusConnection control_;
    DBusMockProcess process_;
};

}  // namespace nimbrel::testing_support
