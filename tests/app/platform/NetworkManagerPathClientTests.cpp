// NetworkManager's network path: the mapping of the manager's values, and the client against a test-side
// manager on a private bus, also one slow to answer or whose first reading fails.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/network/NetworkManagerPathClient.h"
#include "tests/support/CaseName.h"
#include "tests/support/MockNetworkManager.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using Interface = ConnectivityContent::InterfaceClass;
using testing_support::MockNetworkManager;
using testing_support::processEventsUntil;

constexpr std::uint32_t connectedSite = 60;
constexpr std::uint32_t disconnected = 20;
constexpr std::uint32_t meteredNo = 2;
constexpr std::uint32_t meteredGuessYes = 3;

struct PathCase {
    const char* name;
    std::uint32_t state;
    const char* primaryType;
    std::uint32_t metered;
    std::optional<ConnectivityContent> expected;
};
using testing_support::PrintTo;

class PathOfTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathOfTest, MapsTheManagersValues) {
    const PathCase& row = GetParam();
    EXPECT_EQ(NetworkManagerPathClient::pathOf(row.state, QLatin1String(row.primaryType), row.metered), row.expected);
}

// Only a global connection is online; an offline path has no interface whatever the primary connection,
// and keeps its metered flag; a guess counts as metered; what is neither Wi-Fi, Ethernet nor a modem is
// "other"; an unknown state is no path; no path is ever constrained.
INSTANTIATE_TEST_SUITE_P(
    NetworkManagerPathClient, PathOfTest,
    testing::Values(
        PathCase{"wifi", NetworkManagerPathClient::stateConnectedGlobal, "802-11-wireless", meteredNo,
                 ConnectivityContent{true, Interface::wifi, false}},
        PathCase{"ethernet", NetworkManagerPathClient::stateConnectedGlobal, "802-3-ethernet", meteredNo,
                 ConnectivityContent{true, Interface::wired, false}},
        PathCase{"gsm", NetworkManagerPathClient::stateConnectedGlobal, "gsm", NetworkManagerPathClient::meteredYes,
                 ConnectivityContent{true, Interface::cellular, true}},
        PathCase{"cdmaGuessedMetered", NetworkManagerPathClient::stateConnectedGlobal, "cdma", meteredGuessYes,
                 ConnectivityContent{true, Interface::cellular, true}},
        PathCase{"bluetooth", NetworkManagerPathClient::stateConnectedGlobal, "bluetooth", meteredNo,
                 ConnectivityContent{true, Interface::other, false}},
        PathCase{"noPrimaryType", NetworkManagerPathClient::stateConnectedGlobal, "", meteredNo,
                 ConnectivityContent{true, Interface::other, false}},
        PathCase{"site", connectedSite, "802-11-wireless", meteredNo,
                 ConnectivityContent{false, Interface::none, false}},
        PathCase{"disconnectedMetered", disconnected, "gsm", NetworkManagerPathClient::meteredYes,
                 ConnectivityContent{false, Interface::none, true}},
        PathCase{"unknownState", NetworkManagerPathClient::stateUnknown, "802-11-wireless", meteredNo, std::nullopt}),
    testing_support::CaseName());

class NetworkManagerPathTest : public testing::Test {
protected:
    void SetUp() override { testing_support::qtApplication(); }

    // The paths told, waited for until there are `count`.
    std::vector<ConnectivityContent> toldUntil(std::size_t count) {
        EXPECT_TRUE(processEventsUntil([&] { return told.size() >= count; })) << told.size();
        return told;
    }

    // The manager on the bus, started by the test.
    MockNetworkManager startManager() { return {bus.address(), bus.connect(QStringLiteral("control"))}; }

    testing_support::PrivateBus bus;
    std::vector<ConnectivityContent> told;
};

TEST_F(NetworkManagerPathTest, FollowsTheManagersPathMediumAndMeteredFlag) {
    MockNetworkManager manager = startManager();
    NetworkManagerPathClient client(
        std::make_shared<NetworkManagerConnection>(DesktopBus::settledOn(bus.connect(QStringLiteral("client")))));
    const Subscription observation = client.addPathObserver([&](const std::optional<ConnectivityContent>& path) {
        if (path) told.push_back(*path);
    });
    EXPECT_EQ(client.currentPath(), std::nullopt) << "nothing is known before the manager answers";
    ASSERT_EQ(toldUntil(1).back(), (ConnectivityContent{true, Interface::wifi, false}));
    EXPECT_EQ(client.currentPath(), told.back());

    manager.setManagerProperties({{QStringLiteral("PrimaryConnectionType"), QStringLiteral("802-3-ethernet")}});
    EXPECT_EQ(toldUntil(2).back(), (ConnectivityContent{true, Interface::wired, false}));
    manager.setManagerProperties({{QStringLiteral("Metered"), NetworkManagerPathClient::meteredYes}});
    EXPECT_EQ(toldUntil(3).back(), (ConnectivityContent{true, Interface::wired, true}));
    // A change of another property is no new path.
    manager.setManagerProperties({{QStringLiteral("Connectivity"), 3u}});
    manager.setManagerProperties({{QStringLiteral("State"), connectedSite}});
    EXPECT_EQ(toldUntil(4).back(), (ConnectivityContent{false, Interface::none, true}));
    EXPECT_EQ(told.size(), 4u);
}

// A manager slow to answer holds up nothing: the client is made without waiting for the manager, whose
// answer, let go only then, still brings the path; until it answers there is no path.
TEST_F(NetworkManagerPathTest, AManagerSlowToAnswerHoldsUpNothing) {
    MockNetworkManager manager = startManager();
    manager.holdReadings();
    NetworkManagerPathClient client(
        std::make_shared<NetworkManagerConnection>(DesktopBus::settledOn(bus.connect(QStringLiteral("client")))));
    const Subscription observation = client.addPathObserver([&](const std::optional<ConnectivityContent>& path) {
        if (path) told.push_back(*path);
    });
    ASSERT_TRUE(processEventsUntil([&] { return manager.isHolding(); }));
    EXPECT_EQ(client.currentPath(), std::nullopt);
    EXPECT_FALSE(client.currentPath().has_value());

    manager.letHeldAnswersGo();
    EXPECT_EQ(toldUntil(1).back(), (ConnectivityContent{true, Interface::wifi, false}));
    EXPECT_TRUE(client.currentPath().has_value());
}

// A manager whose first reading fails, as one not yet ready does, is read again until it answers.
TEST_F(NetworkManagerPathTest, AManagerWhoseFirstReadingFailsIsReadAgain) {
    MockNetworkManager manager = startManager();
    manager.failReadings(1);
    NetworkManagerPathClient client(
        std::make_shared<NetworkManagerConnection>(DesktopBus::settledOn(bus.connect(QStringLiteral("client")))));
    const Subscription observation = client.addPathObserver([&](const std::optional<ConnectivityContent>& path) {
        if (path) told.push_back(*path);
    });
    ASSERT_TRUE(processEventsUntil([&] { return !told.empty(); }));
    EXPECT_EQ(told.back(), (ConnectivityContent{true, Interface::wifi, false}));
    EXPECT_TRUE(client.currentPath().has_value());
    EXPECT_EQ(manager.readingCount(), 2);
}

// A machine without a system bus has no path to give, and says so.
TEST_F(NetworkManagerPathTest, WithoutABusThePathIsUnavailable) {
    const testing_support::AbsentBus absent;
    NetworkManagerPathClient client(
        std::make_shared<NetworkManagerConnection>(DesktopBus::settledOn(absent.connection())));
    bool absenceTold = false;
    const Subscription observation =
        client.addPathObserver([&](const std::optional<ConnectivityContent>& path) { absenceTold = !path; });
    ASSERT_TRUE(processEventsUntil([&] { return absenceTold; }));
    EXPECT_TRUE(client.isPathUnavailable());
}

}  // namespace
}  // namespace nimbrel
