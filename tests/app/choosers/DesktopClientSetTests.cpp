// A desktop run never takes the simulated system's client for a facility the desktop has a form of,
// whatever the desktop lacks: the program's components are built as a desktop run with no X server (Qt's
// offscreen platform), no sound server, and session and system buses of the test's own where no service
// runs, or none at all, and every client they obtain is real or reads as unavailable.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <QProcess>

#include "tests/support/CaseName.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

// Facilities whose fallback was the simulated one: each must be among those the run obtains.
const std::set<std::string> formerlySimulatedFallbacks{
    "hot key", "workspace events", "workspace",      "autostart",         "clock changes",
    "pointer", "media players",    "calendar store", "to-do application",
};

struct Choice {
    std::string backend;
    std::string implementation;
};

struct BusCase {
    const char* name;
    // Buses of the test's own where no service runs; else addresses where no bus is.
    bool emptyBuses;
};

void PrintTo(const BusCase& row, std::ostream* out) {
    *out << row.name;
}

class DesktopClientSetTest : public testing::TestWithParam<BusCase> {
protected:
    // The probe's lines, by facility.
    std::map<std::string, Choice> choices() {
        auto environment = testing_support::programEnvironmentIn(home.path(), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("PULSE_SERVER"),
                           QString::fromStdString("unix:" + (home / "no-sound-server").string()));
        if (GetParam().emptyBuses) {
            sessionBus.emplace();
            systemBus.emplace();
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QString::fromStdString(sessionBus->address()));
            environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromStdString(systemBus->address()));
        } else {
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QString::fromStdString("unix:path=" + (home / "no-session-bus").string()));
            environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                               QString::fromStdString("unix:path=" + (home / "no-system-bus").string()));
        }
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(NIMBREL_DESKTOP_CLIENT_SET), {});
        EXPECT_TRUE(probe.waitForFinished(testing_support::conditionDeadlineMs));
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        std::map<std::string, Choice> choices;
        std::istringstream lines(probe.readAllStandardOutput().toStdString());
        for (std::string facility, backend, implementation; std::getline(lines, facility, '\t') &&
                                                            std::getline(lines, backend, '\t') &&
                                                            std::getline(lines, implementation);) {
            choices[facility] = {backend, implementation};
        }
        return choices;
    }

    testing_support::ScratchFolder home;
    std::optional<testing_support::PrivateBus> sessionBus;
    std::optional<testing_support::PrivateBus> systemBus;
};

TEST_P(DesktopClientSetTest, NoFacilityIsSimulated) {
    testing_support::qtApplication();
    const std::map<std::string, Choice> chosen = choices();
    for (const std::string& facility : formerlySimulatedFallbacks) {
        EXPECT_TRUE(chosen.contains(facility)) << facility << " was not obtained";
    }
    for (const auto& [facility, choice] : chosen) {
        EXPECT_NE(choice.backend, "simulated") << facility << ": " << choice.implementation;
        EXPECT_EQ(choice.implementation.find("Simulated"), std::string::npos) << facility << ": " << choice.backend;
    }
}

INSTANTIATE_TEST_SUITE_P(Buses, DesktopClientSetTest,
                         testing::Values(BusCase{"EmptyBuses", true}, BusCase{"NoBuses", false}),
                         testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
