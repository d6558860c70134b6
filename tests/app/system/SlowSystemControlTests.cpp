// The system controls against a sound server and a NetworkManager that answer late or never: the main
// thread keeps turning, every wait ends by its deadline, and stopping waits for nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <QTimer>

#include "app/system/SystemControlService.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/executors/SerialThreadExecutor.h"
#include "platform/simulated/SimulatedSystem.h"
#include "platform/simulated/SimulatedSystemControlBackends.h"
#include "platform/system/NetworkManagerWiFiBackend.h"
#include "platform/system/PulseAudioSystemRoutingBackend.h"
#include "tests/support/MockNetworkManager.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/SilentUnixServer.h"

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsUntil;

// Longer than any test waits: a wait that ends did not end by its deadline.
constexpr auto never = std::chrono::milliseconds(10min);
// One minute, for waits that hang on another thread or process. It stays far below the ten minutes
// of `never`, so a wait that runs out here fails the test before a backend's own deadline could
// end the wait under test.
constexpr int generousMs = 60000;

// Counts the turns of the main thread's event loop.
class Heartbeat {
public:
    // With an interval of zero the timer fires whenever the event loop has worked through what was
    // queued. A main thread blocked inside a call therefore adds no beats.
    Heartbeat() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { ++beats; });
        timer_.start(0);
    }
    int beats = 0;

private:
    QTimer timer_;
};

// Each test sets one real backend, held up by its server, beside a simulated one that can answer,
// so that the state of the second shows whether the first holds it up.
class SlowSystemControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::qtApplication();
        system.update([](SimulatedSystemState& state) {
            state.audio.outputs = {"Speakers"};
            state.audio.outputDevice = "Speakers";
            state.network.wifiPowered = true;
        });
    }
    // Runs after a failed ASSERT too, and finds no service if the test never made one. For the
    // silent sound server this is the only stop: the backend's start is still waiting under its
    // ten-minute deadline, so a stop that waited for it would hang here.
    void TearDown() override {
        if (service) service->stop();
    }

    // The two controls get a serial thread each. On one shared thread the start of the second
    // control would queue behind the one that is held.
    void makeService(std::shared_ptr<SystemAudioRoutingBackend> audio, std::shared_ptr<SystemWiFiPowerBackend> wifi) {
        service = std::make_shared<SystemControlService>(
            std::move(audio), std::move(wifi), std::make_shared<QtMainExecutor>(),
            std::make_shared<SerialThreadExecutor>(), std::make_shared<SerialThreadExecutor>());
    }
    // The main thread turns while the control still starts, held by `holding`.
    template <typename Control, typename Holding>
    bool turnsWhileStarting(Control control, Holding holding) {
        // `control` points to a member function of the service, so the same helper reads the Wi-Fi
        // or the audio state.
        Heartbeat heartbeat;
        return processEventsUntil(
            [&] {
                // All three must hold in one check. Beats alone could have been counted before the
                // backend reached its server, and the loading phase shows that the start has
                // neither finished nor failed meanwhile.
                return heartbeat.beats >= 3 && holding() &&
                       (service.get()->*control)().value().phase == SystemControlPhase::loading();
            },
            generousMs);
    }

    // Declared before the service, and so destroyed after it, because the simulated backends are
    // built on this system.
    SimulatedSystem system;
    std::shared_ptr<SystemControlService> service;
};

TEST_F(SlowSystemControlTest, AManagerAnsweringLateHoldsUpNeitherTheMainThreadNorTheSoundServer) {
    testing_support::PrivateBus bus;
    testing_support::MockNetworkManager manager(bus.address(), bus.connect("control"));
    manager.addWiFiDevice("wlan0");
    // Set before the service starts, so that the backend's first question about the devices
    // already runs into the hold.
    manager.holdDeviceList();
    makeService(std::make_shared<SimulatedSystemRoutingBackend>(system, "Audio output"),
                std::make_shared<NetworkManagerWiFiBackend>(
                    std::make_shared<NetworkManagerConnection>(DesktopBus::settledOn(bus.connect("backend"))), never));

    service->start();
    // Read before the event loop turns again: the start has returned and left the phase at
    // loading, without waiting for the manager.
    EXPECT_EQ(service->wifi().value().phase, SystemControlPhase::loading());
    EXPECT_TRUE(turnsWhileStarting(&SystemControlService::wifi, [&] { return manager.isHolding(); }));
    // The manager's answer is let go only below, so the audio control gets ready while the Wi-Fi
    // control is still held.
    EXPECT_TRUE(processEventsUntil([&] { return service->audio().value().phase == SystemControlPhase::ready(); }));

    manager.letHeldAnswersGo();
    // A late answer still counts: the start that waited for it goes on to ready without being
    // asked again.
    EXPECT_TRUE(
        processEventsUntil([&] { return service->wifi().value().phase == SystemControlPhase::ready(); }, generousMs));
    // This comes from the mock manager, since the simulated system serves only the audio side in
    // this test.
    EXPECT_EQ(service->wifi().value().power, SystemWiFiPower::on);
}

TEST_F(SlowSystemControlTest, ASilentSoundServerHoldsUpNeitherTheMainThreadNorTheStop) {
    testing_support::SilentUnixServer server;
    makeService(std::make_shared<PulseAudioSystemRoutingBackend>(
                    std::make_shared<PulseAudioConnection>(server.address()), "Audio output", never),
                std::make_shared<SimulatedWiFiPowerBackend>(system));

    service->start();
    EXPECT_EQ(service->audio().value().phase, SystemControlPhase::loading());
    EXPECT_TRUE(turnsWhileStarting(&SystemControlService::audio, [&] { return server.isApproached(); }));
    // Nothing ever releases the sound server's side, so Wi-Fi gets ready beside a start that is
    // still waiting, and the test ends in that state for TearDown to stop.
    EXPECT_TRUE(processEventsUntil([&] { return service->wifi().value().phase == SystemControlPhase::ready(); }));
}

TEST(SlowSoundServerTest, AStartEndsAtItsDeadlineOrAtTheStop) {
    testing_support::qtApplication();
    const SystemControlEventHandler ignore = [](SystemControlBackendEvent) {};
    testing_support::SilentUnixServer hastyServer;
    // Called directly on this thread, the start blocks until its 200 ms are over and then returns
    // a failure, not a snapshot.
    PulseAudioSystemRoutingBackend hasty(std::make_shared<PulseAudioConnection>(hastyServer.address()), "Audio output",
                                         200ms);
    EXPECT_EQ(std::get<SystemControlFailure>(hasty.start(ignore)), SystemControlFailure::monitoringUnavailable);

    testing_support::SilentUnixServer server;
    // The second backend has a server of its own, so that `isApproached()` cannot be answered by
    // the first one's attempt.
    PulseAudioSystemRoutingBackend patient(std::make_shared<PulseAudioConnection>(server.address()), "Audio output",
                                           never);
    std::atomic<bool> ended = false;
    // The start blocks its caller, so it needs another thread for the main thread to be free to
    // call the stop.
    std::thread starting([&] {
        EXPECT_EQ(std::get<SystemControlFailure>(patient.start(ignore)), SystemControlFailure::monitoringUnavailable);
        ended = true;
    });
    // Only the stop ends the start's wait now, long before the library gives up by itself (after 30 s).
    ASSERT_TRUE(processEventsUntil([&] { return server.isApproached(); }, generousMs));
    // Called while the start is known to be waiting on the server. The start then returns the same
    // failure as at a deadline, which the expectation in the thread checks.
    patient.stop();
    // The bounded wait comes before the join, so a start that does not end is reported before the
    // join blocks on it.
    EXPECT_TRUE(processEventsUntil([&] { return ended.load(); }, generousMs));
    starting.join();
}

TEST(SlowNetworkManagerTest, StopReturnsWhileAWriteIsHeldAndAReadEndsAtItsDeadline) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    testing_support::MockNetworkManager manager(bus.address(), bus.connect("control"));
    manager.addWiFiDevice("wlan0");
    NetworkManagerWiFiBackend backend(
        std::make_shared<NetworkManagerConnection>(DesktopBus::settledOn(bus.connect("backend"))), never);
    // Started before anything is held, so the backend has its devices and the write below is the
    // first call to be held up.
    ASSERT_TRUE(std::holds_alternative<SystemWiFiPowerSnapshot>(backend.start([](SystemControlBackendEvent) {})));

    manager.holdWrites();
    std::atomic<bool> written = false;
    std::thread writing([&] {
        backend.setPower(false);
        written = true;
    });
    // The stop proves something only once the write has reached the manager. Before that there
    // would be no answer outstanding to wait for.
    ASSERT_TRUE(processEventsUntil([&] { return manager.isHolding(); }, generousMs));
    backend.stop();
    // The manager still holds its answer here, so a stop that waited for the write could not have
    // returned.
    EXPECT_FALSE(written) << "the stop waited for the write";
    manager.letHeldAnswersGo();
    EXPECT_TRUE(processEventsUntil([&] { return written.load(); }, generousMs));
    writing.join();

    manager.holdDeviceList();
    // A second backend that was never started reads directly. The device list is held and never
    // let go, so only the 200 ms deadline can end `snapshot()`, which then gives
    // `operationFailed`.
    NetworkManagerWiFiBackend hasty(
        std::make_shared<NetworkManagerConnection>(DesktopBus::settledOn(bus.connect("hasty"))), 200ms);
    EXPECT_EQ(std::get<SystemControlFailure>(hasty.snapshot()), SystemControlFailure::operationFailed);
}

}  // namespace
}  // namespace nimbrel
