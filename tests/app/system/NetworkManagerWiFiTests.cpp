// Wi-Fi power against a test-side NetworkManager on a private bus standing for the system bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "app/system/SystemControlService.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/executors/SerialThreadExecutor.h"
#include "platform/network/NetworkManagerPathClient.h"
#include "platform/simulated/SimulatedSystem.h"
#include "platform/simulated/SimulatedSystemControlBackends.h"
#include "platform/system/NetworkManagerWiFiBackend.h"
#include "tests/support/MockNetworkManager.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::MockNetworkManager;
using testing_support::processEventsUntil;

// Each test has a private bus, a manager on it and a backend with a connection of its own. The
// test calls the backend directly, but its events arrive only while the Qt event loop runs, so a
// test waits for them with saw or processEventsUntil rather than checking straight after a change.
class NetworkManagerWiFiTest : public ::testing::Test {
protected:
    // The waits in these tests run the Qt event loop, which needs the application object.
    void SetUp() override { testing_support::qtApplication(); }

    SystemControlEventHandler recordEvents() {
        return [this](SystemControlBackendEvent event) { events.push_back(event); };
    }
    // Looks through everything recorded so far, so an event from an earlier step satisfies it at
    // once. Clear events first when a new one has to be awaited.
    bool saw(SystemControlBackendEvent event) {
        return processEventsUntil([&] { return std::ranges::find(events, event) != events.end(); });
    }

    // Declared first, since the manager and the backend connect through it, and so destroyed last.
    testing_support::PrivateBus bus;
    // Optional, so that a test can take the manager off the bus with reset and bring a new one
    // with emplace.
    std::optional<MockNetworkManager> manager{std::in_place, bus.address(), bus.connect("control")};
    NetworkManagerWiFiBackend backend{
        std::make_shared<NetworkManagerConnection>(DesktopBus::settledOn(bus.connect("backend")))};
    // The signals come on the main thread, where the test runs.
    std::vector<SystemControlBackendEvent> events;
};

// Started on its worker while the system bus still waits, as the program starts its controls, the backend
// reads the manager once the bus is settled, within the time it gives the manager to answer.
TEST_F(NetworkManagerWiFiTest, AStartWhileTheBusWaitsReadsTheManagerOnceTheBusIsSettled) {
    manager->addWiFiDevice("wlan0");
    const auto waiting = std::make_shared<DesktopBus>();
    // A minute rather than the default, so that a slow machine does not use up the answer time
    // before the bus is settled.
    NetworkManagerWiFiBackend late{std::make_shared<NetworkManagerConnection>(waiting), std::chrono::minutes(1)};
    std::atomic<bool> starting = false;
    // The start runs on a thread of its own, which leaves the test's thread free to settle the
    // bus. The future is declared after what the thread uses, and the destructor of a future from
    // std::async waits for its thread, so a failed ASSERT cannot return while the thread still
    // refers to late or starting.
    auto first = std::async(std::launch::async, [&] {
        starting = true;
        return late.start([](SystemControlBackendEvent) {});
    });
    // The flag is set just before the call, so it shows that the thread has got as far as the
    // start, not that the start is already waiting.
    ASSERT_TRUE(processEventsUntil([&] { return starting.load(); }));
    waiting->settle(bus.connect("late"));
    // Checked with a limit first, because get would block without one if the start never returned.
    ASSERT_EQ(first.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    const auto read = first.get();
    ASSERT_TRUE(std::holds_alternative<SystemWiFiPowerSnapshot>(read));
    EXPECT_EQ(std::get<SystemWiFiPowerSnapshot>(read).power, SystemWiFiPower::on);
    late.stop();
}

TEST_F(NetworkManagerWiFiTest, ReadsFollowsAndWritesWirelessEnabled) {
    manager->addWiFiDevice("wlan0");
    const auto first = backend.start(recordEvents());
    EXPECT_EQ(std::get<SystemWiFiPowerSnapshot>(first), (SystemWiFiPowerSnapshot{SystemWiFiPower::on, false, true}));

    // The write answers with a reading of its own, and the manager is then asked directly, so the
    // test does not rest on the backend's word alone.
    const auto off = backend.setPower(false);
    EXPECT_EQ(std::get<SystemWiFiPowerSnapshot>(off).power, SystemWiFiPower::off);
    EXPECT_FALSE(manager->wirelessEnabled());
    EXPECT_TRUE(saw(SystemControlBackendEvent::changed));

    // The write above already left a changed event, which would satisfy the next wait before the
    // manager's own change arrived.
    events.clear();
    manager->setManagerProperties({{"WirelessEnabled", true}});
    EXPECT_TRUE(saw(SystemControlBackendEvent::changed));
    EXPECT_EQ(std::get<SystemWiFiPowerSnapshot>(backend.snapshot()).power, SystemWiFiPower::on);

    // Switched off by its hardware switch: off, and no switch to offer.
    manager->setManagerProperties({{"WirelessHardwareEnabled", false}});
    EXPECT_EQ(std::get<SystemWiFiPowerSnapshot>(backend.snapshot()),
              (SystemWiFiPowerSnapshot{SystemWiFiPower::off, false, false}));

    backend.stop();
    EXPECT_EQ(std::get<SystemControlFailure>(backend.setPower(true)), SystemControlFailure::monitoringUnavailable);
    // A backend still running hears the change: once it has, the stopped one would have too.
    NetworkManagerWiFiBackend witness{
        std::make_shared<NetworkManagerConnection>(DesktopBus::settledOn(bus.connect("witness")))};
    std::vector<SystemControlBackendEvent> witnessed;
    witness.start([&](SystemControlBackendEvent event) { witnessed.push_back(event); });
    // Drops whatever the witness heard during its start, so that the wait below ends only on the
    // change made next.
    witnessed.clear();
    events.clear();
    // Wireless was still enabled, since the write after the stop was refused; setting it to false
    // is therefore a real change to signal.
    manager->setManagerProperties({{"WirelessEnabled", false}});
    ASSERT_TRUE(processEventsUntil(
        [&] { return std::ranges::find(witnessed, SystemControlBackendEvent::changed) != witnessed.end(); }));
    EXPECT_TRUE(events.empty()) << "nothing after stop";
}

TEST_F(NetworkManagerWiFiTest, AWriteRefusedForAuthorizationNeedsAuthorization) {
    manager->addWiFiDevice("wlan0");
    // With "auth" the manager says that the permission can be had by authenticating. The start
    // still succeeds, and its snapshot carries the need for an administrator.
    manager->answerWiFiPermission("auth");
    ASSERT_TRUE(std::get<SystemWiFiPowerSnapshot>(backend.start(recordEvents())).requiresAdministrator);

    struct Case {
        const char* error;
        SystemControlFailure failure;
    };
    // Both access errors, the bus's general one and NetworkManager's own, ask for authorization.
    // Another error name is a plain failed operation, for which authenticating would be no help.
    for (const auto& c :
         {Case{"org.freedesktop.DBus.Error.AccessDenied", SystemControlFailure::authorizationRequired},
          Case{"org.freedesktop.NetworkManager.PermissionDenied", SystemControlFailure::authorizationRequired},
          Case{"org.freedesktop.DBus.Error.Failed", SystemControlFailure::operationFailed}}) {
        SCOPED_TRACE(c.error);
        manager->refuseWrites(c.error);
        EXPECT_EQ(std::get<SystemControlFailure>(backend.setPower(false)), c.failure);
        // A refused write must leave the manager as it was, which also gives the next round the
        // same starting point: switching off a Wi-Fi that is on.
        EXPECT_TRUE(manager->wirelessEnabled());
    }
}

TEST_F(NetworkManagerWiFiTest, WithoutAWiFiDeviceOrWithoutTheManagerThereIsNoInterface) {
    // The manager is running here but has no Wi-Fi device. That gives the same failure as having
    // no manager at all, which is checked at the end.
    EXPECT_EQ(std::get<SystemControlFailure>(backend.start(recordEvents())), SystemControlFailure::noWiFiInterface);

    manager->addWiFiDevice("wlan0");
    // The same backend is started again after its failed start, with no stop in between.
    ASSERT_TRUE(std::holds_alternative<SystemWiFiPowerSnapshot>(backend.start(recordEvents())));
    manager.reset();
    EXPECT_TRUE(saw(SystemControlBackendEvent::interrupted));
    EXPECT_EQ(std::get<SystemControlFailure>(backend.snapshot()), SystemControlFailure::noWiFiInterface);
}

// The network path and the Wi-Fi power follow the manager over the program's one connection to it: each
// hears the changes of its own properties, and both hear the manager go.
TEST_F(NetworkManagerWiFiTest, ThePathAndTheWiFiPowerFollowTheManagerOverOneConnection) {
    manager->addWiFiDevice("wlan0");
    const auto shared = std::make_shared<NetworkManagerConnection>(DesktopBus::settledOn(bus.connect("shared")));
    NetworkManagerWiFiBackend wifi(shared);
    NetworkManagerPathClient path(shared);
    std::vector<std::optional<ConnectivityContent>> paths;
    const Subscription observation =
        path.addPathObserver([&](const std::optional<ConnectivityContent>& told) { paths.push_back(told); });
    ASSERT_TRUE(std::holds_alternative<SystemWiFiPowerSnapshot>(wifi.start(recordEvents())));
    // The first path has to be in before the checks below, which call paths.back() and need a list
    // that is not empty.
    ASSERT_TRUE(processEventsUntil([&] { return !paths.empty(); }));

    // One call changes a property for each follower: the Wi-Fi backend answers to WirelessEnabled,
    // the path client to the connection type.
    manager->setManagerProperties({{"WirelessEnabled", false}, {"PrimaryConnectionType", "802-3-ethernet"}});
    EXPECT_TRUE(saw(SystemControlBackendEvent::changed));
    EXPECT_TRUE(processEventsUntil(
        [&] { return paths.back() && paths.back()->interface == ConnectivityContent::InterfaceClass::wired; }));

    manager->kill();
    EXPECT_TRUE(saw(SystemControlBackendEvent::interrupted));
    // An empty path is what the observer is told once the manager has gone, so the last entry
    // turns from wired to nullopt.
    EXPECT_TRUE(processEventsUntil([&] { return !paths.back(); }));
    wifi.stop();
}

// A manager whose first reading fails, as one not yet ready does, is read again without anyone asking.
TEST_F(NetworkManagerWiFiTest, AManagerWhoseFirstReadingFailsIsReadAgain) {
    manager->addWiFiDevice("wlan0");
    // Only one reading fails, so a ready phase can come only from a later one, and the test itself
    // asks for nothing after the start.
    manager->failReadings(1);
    SimulatedSystem system;
    // The audio half of the service is simulated, as only Wi-Fi is tested here. The state is read
    // on the main thread, so the waits have to keep the Qt loop running for it to change.
    SystemControlService service(std::make_shared<SimulatedSystemRoutingBackend>(system, "Audio output"),
                                 std::make_shared<NetworkManagerWiFiBackend>(std::make_shared<NetworkManagerConnection>(
                                     DesktopBus::settledOn(bus.connect("service")))),
                                 std::make_shared<QtMainExecutor>(), std::make_shared<SerialThreadExecutor>(),
                                 std::make_shared<SerialThreadExecutor>());
    service.start();
    EXPECT_TRUE(processEventsUntil([&] { return service.wifi().value().phase == SystemControlPhase::ready(); }));
    service.stop();
}

// The control started (the panel open) before NetworkManager (python3-dbusmock's) follows it as it comes
// with its Wi-Fi device, is killed and comes back, without being asked again.
TEST_F(NetworkManagerWiFiTest, AStartedControlFollowsTheManagerComingGoingAndComingBack) {
    // Takes away the fixture's manager, so that the service starts on a bus without one.
    manager.reset();
    SimulatedSystem system;
    SystemControlService service(std::make_shared<SimulatedSystemRoutingBackend>(system, "Audio output"),
                                 std::make_shared<NetworkManagerWiFiBackend>(std::make_shared<NetworkManagerConnection>(
                                     DesktopBus::settledOn(bus.connect("service")))),
                                 std::make_shared<QtMainExecutor>(), std::make_shared<SerialThreadExecutor>(),
                                 std::make_shared<SerialThreadExecutor>());
    const auto showsWiFi = [&](SystemControlPhase phase) {
        return processEventsUntil([&] { return service.wifi().value().phase == phase; });
    };
    const SystemControlPhase noAdapter = SystemControlPhase::unavailable(SystemControlFailure::noWiFiInterface);
    service.start();
    // Waits for the missing adapter to show before a manager comes, so that ready below is a
    // change the service followed and not its first reading.
    ASSERT_TRUE(showsWiFi(noAdapter));

    // The second round shows that the service keeps watching after a loss, not only until the
    // manager first appears.
    for (const char* run : {"started after the control", "started again"}) {
        manager.emplace(bus.address(), bus.connect("control"));
        // The device is added once the manager is already on the bus, so the service has to get to
        // ready even if it first finds a manager without Wi-Fi.
        manager->addWiFiDevice("wlan0");
        EXPECT_TRUE(showsWiFi(SystemControlPhase::ready())) << run;
        manager->kill();
        EXPECT_TRUE(showsWiFi(noAdapter)) << run;
        // Removes the killed manager before the next round, because emplace has its arguments, the
        // new "control" connection among them, evaluated before it destroys the object it
        // replaces.
        manager.reset();
    }
    service.stop();
}

}  // namespace
}  // namespace nimbrel
