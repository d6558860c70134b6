#pragma once

#include <functional>

#include <QDBusConnection>
#include <QThread>

#include "tests/support/PrivateBus.h"

namespace nimbrel::testing_support {

// Test-side UPower (its display device and UPower itself) and power-profiles daemon on `connection`, with
// the properties the desktop power client reads: a battery at 64 %, discharging, on battery, the balanced
// profile. They answer on a thread of their own; change their properties only while no call is under way.
class TestPowerServices {
public:
    // UPower's device states.
    static constexpr unsigned charging = 1;
    static constexpr unsigned discharging = 2;
    static constexpr const char* upowerService = "org.freedesktop.UPower";
    static constexpr const char* profilesService = "net.hadess.PowerProfiles";

    // Registers the objects and both service names.
    explicit TestPowerServices(QDBusConnection connection);
    ~TestPowerServices();
    TestPowerServices(const TestPowerServices&) = delete;
    TestPowerServices& operator=(const TestPowerServices&) = delete;

    // False when the bus refused an object or a name.
    bool isServing() const { return serving_; }
    // Holds each object's next answer until the returned function is called.
    std::function<void()> holdAnswers();

    QDBusConnection connection;
    PropertiesObject device;
    PropertiesObject upower;
    PropertiesObject profiles;

private:
    QThread thread_;
    bool serving_ = false;
};

}  // namespace nimbrel::testing_support
