// The system's services for scripts/measure-idle.sh: on the system bus named first, UPower's display
// device and OnBattery, the power-profiles daemon, the login manager and the network manager
// (python3-dbusmock's, which ends with that bus); on the session bus named second, a notification server
// with "Inhibited". Each service fails as many of its first answers (the network manager: its readings) as
// the optional third argument says (none by default), as services still starting at login do. Writes
// "ready" once every name is taken and then serves, changing nothing, until it is ended.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QCoreApplication>
#include <QDBusConnection>

#include "tests/support/FakeLoginManager.h"
#include "tests/support/MockNetworkManager.h"
#include "tests/support/PrivateBus.h"

using nimbrel::testing_support::PropertiesObject;

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fputs("usage: idle_services <system bus address> <session bus address> [failed first answers]\n", stderr);
        return 2;
    }
    const int failedFirstAnswers = argc == 4 ? std::atoi(argv[3]) : 0;
    const std::string systemBus = argv[1];
    QDBusConnection system = QDBusConnection::connectToBus(QString::fromStdString(systemBus), "power");
    QDBusConnection session = QDBusConnection::connectToBus(QString::fromUtf8(argv[2]), "notifications");
    PropertiesObject device{
        system,
        QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice"),
        QStringLiteral("org.freedesktop.UPower.Device"),
        {{QStringLiteral("IsPresent"), true}, {QStringLiteral("Percentage"), 64.0}, {QStringLiteral("State"), 2u}}};
    PropertiesObject upower{system,
                            QStringLiteral("/org/freedesktop/UPower"),
                            QStringLiteral("org.freedesktop.UPower"),
                            {{QStringLiteral("OnBattery"), true}}};
    PropertiesObject profiles{system,
                              QStringLiteral("/net/hadess/PowerProfiles"),
                              QStringLiteral("net.hadess.PowerProfiles"),
                              {{QStringLiteral("ActiveProfile"), QStringLiteral("balanced")}}};
    PropertiesObject notifications{session,
                                   QStringLiteral("/org/freedesktop/Notifications"),
                                   QStringLiteral("org.freedesktop.Notifications"),
                                   {{QStringLiteral("Inhibited"), false}}};
    const bool registered =
        system.registerVirtualObject(QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice"), &device) &&
        system.registerVirtualObject(QStringLiteral("/org/freedesktop/UPower"), &upower) &&
        system.registerVirtualObject(QStringLiteral("/net/hadess/PowerProfiles"), &profiles) &&
        system.registerService(QStringLiteral("org.freedesktop.UPower")) &&
        system.registerService(QStringLiteral("net.hadess.PowerProfiles")) &&
        session.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications) &&
        session.registerService(QStringLiteral("org.freedesktop.Notifications"));
    if (!registered) {
        std::fputs("idle_services: a name or object could not be taken\n", stderr);
        return 1;
    }
    nimbrel::testing_support::FakeLoginManager login(systemBus);
    nimbrel::testing_support::MockNetworkManager network(systemBus, system);
    if (failedFirstAnswers > 0) network.failReadings(failedFirstAnswers);
    for (nimbrel::testing_support::FirstAnswers* answers :
         {&device.answers, &upower.answers, &profiles.answers, &notifications.answers, &login.answers}) {
        answers->fail(failedFirstAnswers);
    }
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
