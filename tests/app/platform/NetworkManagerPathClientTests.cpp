// Qt's network information as the connectivity source sees it: the mapping of Qt's values, and the real
// client against a test-side network manager. Qt reads the network manager on the system bus, which
// is one per process and named at its first use, so the client runs in a child process
// (network_path_probe) whose system bus is the test's private one.
#include <gtest/gtest.h>

#include <string>

#include <QProcess>
#include <QProcessEnvironment>

#include "platform/QtNetworkPathClient.h"
#include "tests/support/CaseName.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/FakeNetworkManager.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using Interface = ConnectivityContent::InterfaceClass;
using Medium = QNetworkInformation::TransportMedium;
using Reachability = QNetworkInformation::Reachability;
using testing_support::FakeNetworkManager;

struct PathCase {
    const char* name;
    Reachability reachability;
    Medium medium;
    bool metered;
    ConnectivityContent expected;
};
using testing_support::PrintTo;

class PathOfTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathOfTest, MapsQtsValues) {
    const PathCase& row = GetParam();
    EXPECT_EQ(QtNetworkPathClient::pathOf(row.reachability, row.medium, row.metered), row.expected);
}

// Only "online" is online; an offline path has no interface whatever medium Qt names, and keeps its
// metered flag; Bluetooth and unknown media are "other"; no path is ever constrained.
INSTANTIATE_TEST_SUITE_P(
    QtNetworkPathClient, PathOfTest,
    testing::Values(
        PathCase{"wifi", Reachability::Online, Medium::WiFi, false, {true, Interface::wifi, false}},
        PathCase{"ethernet", Reachability::Online, Medium::Ethernet, false, {true, Interface::wired, false}},
        PathCase{"meteredCellular", Reachability::Online, Medium::Cellular, true, {true, Interface::cellular, true}},
        PathCase{"bluetooth", Reachability::Online, Medium::Bluetooth, false, {true, Interface::other, false}},
        PathCase{"unknownMedium", Reachability::Online, Medium::Unknown, false, {true, Interface::other, false}},
        PathCase{"site", Reachability::Site, Medium::WiFi, false, {false, Interface::none, false}},
        PathCase{"local", Reachability::Local, Medium::Ethernet, false, {false, Interface::none, false}},
        PathCase{
            "disconnectedMetered", Reachability::Disconnected, Medium::Cellular, true, {false, Interface::none, true}},
        PathCase{"unknownReachability", Reachability::Unknown, Medium::WiFi, false, {false, Interface::none, false}}),
    testing_support::CaseName());

// The probe's lines, read while the test answers the probe's calls on its own event loop.
class RealNetworkPathTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::qtApplication();
        manager.emplace(bus.address());
    }

    void startProbe() {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromStdString(bus.address()));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(NIMBREL_NETWORK_PATH_PROBE), {});
        ASSERT_TRUE(probe.waitForStarted(testing_support::conditionDeadlineMs));
    }

    void TearDown() override {
        probe.kill();
        probe.waitForFinished(testing_support::conditionDeadlineMs);
    }

    // The probe's next line, or "(none)" when it writes none in time.
    std::string nextLine() {
        const bool arrived = testing_support::processEventsUntil([&] { return probe.canReadLine(); });
        return arrived ? probe.readLine().trimmed().toStdString() : "(none)";
    }

    testing_support::PrivateBus bus;
    std::optional<FakeNetworkManager> manager;
    QProcess probe;
};

TEST_F(RealNetworkPathTest, FollowsTheNetworkManagersPathMediumAndMeteredFlag) {
    startProbe();
    ASSERT_EQ(nextLine(), "not loaded") << "the backend loads when the path is first asked for";
    ASSERT_EQ(nextLine(), "networkmanager");
    EXPECT_EQ(nextLine(), "online wifi unmetered");

    manager->connectPrimary(FakeNetworkManager::deviceEthernet);
    EXPECT_EQ(nextLine(), "online wired unmetered");
    manager->change({{QStringLiteral("Metered"), FakeNetworkManager::meteredYes}});
    EXPECT_EQ(nextLine(), "online wired metered");
    manager->connectPrimary(FakeNetworkManager::deviceModem);
    EXPECT_EQ(nextLine(), "online cellular metered");
    // A network that reaches only its own site is offline.
    manager->change({{QStringLiteral("State"), FakeNetworkManager::stateConnectedSite}});
    EXPECT_EQ(nextLine(), "offline none metered");
    manager->change({{QStringLiteral("Metered"), FakeNetworkManager::meteredNo},
                     {QStringLiteral("State"), FakeNetworkManager::stateDisconnected}});
    EXPECT_EQ(nextLine(), "offline none unmetered");
    manager->change({{QStringLiteral("State"), FakeNetworkManager::stateConnectedGlobal}});
    EXPECT_EQ(nextLine(), "online cellular unmetered");
}

// Without a network manager on the system bus, Qt has no backend and the program takes the simulated path.
TEST_F(RealNetworkPathTest, HasNoBackendWithoutANetworkManager) {
    manager.reset();
    startProbe();
    EXPECT_EQ(nextLine(), "not loaded");
    EXPECT_EQ(nextLine(), "simulated");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return probe.state() == QProcess::NotRunning; }));
    EXPECT_EQ(probe.exitCode(), 3);
}

}  // namespace
}  // namespace nimbrel
