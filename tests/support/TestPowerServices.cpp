/*
 * Puts three property objects on the given bus connection under the paths and interfaces of UPower
 * and power-profiles. The constructor fills in their starting values, moves them to one worker
 * thread and then registers them. That thread runs until the destructor, so a test can block its
 * own thread on a call and still get an answer.
 */
#include "tests/support/TestPowerServices.h"

#include <utility>

namespace nimbrel::testing_support {

namespace {

const QString displayDevicePath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString upowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString profilesPath = QStringLiteral("/net/hadess/PowerProfiles");

}  // namespace

TestPowerServices::TestPowerServices(QDBusConnection bus)
    : connection(std::move(bus)),
      device{connection,
             displayDevicePath,
             QStringLiteral("org.freedesktop.UPower.Device"),
             {{QStringLiteral("IsPresent"), true},
              {QStringLiteral("Percentage"), 64.0},
              {QStringLiteral("State"), discharging}}},
      upower{connection, upowerPath, QStringLiteral("org.freedesktop.UPower"), {{QStringLiteral("OnBattery"), true}}},
      profiles{connection,
               profilesPath,
               QStringLiteral("net.hadess.PowerProfiles"),
               {{QStringLiteral("ActiveProfile"), QStringLiteral("balanced")}}} {
    for (PropertiesObject* object : {&device, &upower, &profiles}) {
        object->moveToThread(&thread_);
    }
    thread_.start();
    // The chain stops at the first refusal and leaves the flag false. The names come last, so a
    // client that sees a name appear finds the objects already there.
    serving_ = connection.registerVirtualObject(displayDevicePath, &device) &&
               connection.registerVirtualObject(upowerPath, &upower) &&
               connection.registerVirtualObject(profilesPath, &profiles) &&
               connection.registerService(QLatin1String(upowerService)) &&
               connection.registerService(QLatin1String(profilesService));
}

std::function<void()> TestPowerServices::holdAnswers() {
    for (PropertiesObject* object : {&device, &upower, &profiles}) {
        object->answers.hold(1);
    }
    // The returned function keeps a pointer to this object, so it must not be called after the
    // object is gone.
    return [this] {
        for (PropertiesObject* object : {&device, &upower, &profiles}) {
            object->answers.release();
        }
    };
}

TestPowerServices::~TestPowerServices() {
    // The thread has to end before the members go, as destroying a running QThread aborts the
    // program.
    thread_.quit();
    thread_.wait();
}

}  // namespace nimbrel::testing_support
