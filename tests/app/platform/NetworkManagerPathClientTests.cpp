// NetworkManager's network path: the mapping of the manager's values, and the client against a test-side
// manager on a private bus and against one that never answers.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/NetworkManagerPathClient.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeNetworkManager.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/SilentNameOwner.h"

namespace nimbrel {
namespace {

using Interface = ConnectivityContent::InterfaceClass;
using testing_support::FakeNetworkManager;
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

    testing_support::PrivateBus bus;
    std::vector<ConnectivityContent> told;
};

TEST_F(NetworkManagerPathTest, FollowsTheManagersPathMediumAndMeteredFlag) {
    FakeNetworkManager manager(bus.address());
    NetworkManagerPathClient client(bus.connect(QStringLiteral("client")));
    const Subscription observation =
        client.addPathObserver([&](const std::optional<ConnectivityContent>& path) { told.push_back(*path); });
    EXPECT_EQ(client.currentPath(), std::nullopt) << "nothing is known before the manager answers";
    ASSERT_EQ(toldUntil(1).back(), (ConnectivityContent{true, Interface::wifi, false}));
    EXPECT_EQ(client.currentPath(), told.back());

    manager.connectPrimary(QStringLiteral("802-3-ethernet"));
    EXPECT_EQ(toldUntil(2).back(), (ConnectivityContent{true, Interface::wired, false}));
    manager.change({{QStringLiteral("Metered"), NetworkManagerPathClient::meteredYes}});
    EXPECT_EQ(toldUntil(3).back(), (ConnectivityContent{true, Interface::wired, true}));
    // A change of another property is no new path.
    manager.change({{QStringLiteral("Connectivity"), 3u}});
    manager.change({{QStringLiteral("State"), FakeNetworkManager::stateConnectedSite}});
    EXPECT_EQ(toldUntil(4).back(), (ConnectivityContent{false, Interface::none, true}));
    EXPECT_EQ(told.size(), 4u);
}

// A manager that owns its name and never answers holds up nothing: until it answers there is no path.
TEST_F(NetworkManagerPathTest, AManagerThatNeverAnswersHoldsUpNothing) {
    const testing_support::SilentNameOwner manager(bus.address(), "org.freedesktop.NetworkManager");
    const auto before = std::chrono::steady_clock::now();
    NetworkManagerPathClient client(bus.connect(QStringLiteral("client")));
    EXPECT_EQ(client.currentPath(), std::nullopt);
    // Far less than the read's deadline (5 s).
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
    EXPECT_FALSE(client.isServing());
}

}  // namespace
}  // namespace nimbrel
