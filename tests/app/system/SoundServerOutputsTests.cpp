// The audio output control against a real sound server of the test's own, on null outputs.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/system/SystemControlService.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/executors/SerialThreadExecutor.h"
#include "platform/simulated/SimulatedSystem.h"
#include "platform/simulated/SimulatedSystemControlBackends.h"
#include "platform/system/PulseAudioSystemRoutingBackend.h"
#include "tests/support/QtApplication.h"
#include "tests/support/TestSoundServer.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

// The events a backend reported, from whatever thread.
class EventLog {
public:
    SystemControlEventHandler handler() {
        // The backend may call this from a thread of its own while the test reads on the main
        // thread, hence the lock.
        return [this](SystemControlBackendEvent event) {
            const std::lock_guard lock(mutex_);
            events_.push_back(event);
        };
    }
    // Looks through all events since the last `clear()`, so one that came before the call counts
    // too. The lock is taken anew for each check and not held while events are processed, which
    // leaves the handler free to add to the log.
    bool saw(SystemControlBackendEvent event) {
        return processEventsUntil([&] {
            const std::lock_guard lock(mutex_);
            return std::ranges::find(events_, event) != events_.end();
        });
    }
    // Called between two steps that can report the same event. Without it `saw()` could return at
    // once on the event of the earlier step.
    void clear() {
        const std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<SystemControlBackendEvent> events_;
};

// Cuts spaces and line ends at the end only. For "one\n" the last other character is at 2, so 3
// characters stay. If there is none, `npos + 1` wraps to 0 and the result is empty.
std::string trimmedOutput(const std::string& text) {
    return text.substr(0, text.find_last_not_of(" \n") + 1);
}

class SoundServerOutputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::qtApplication();
        // A skip in SetUp also keeps the test's body from running, so the tests need no check of
        // their own.
        if (!server.start()) {
            GTEST_SKIP() << "no sound server for this test: " << server.failure();
        }
    }

    // Asks the server through pactl and not through the backend, so a switch is confirmed by
    // something other than the code under test.
    std::string defaultSink() const {
        std::string name;
        server.pactl({"get-default-sink"}, &name);
        return trimmedOutput(name);
    }

    // The service over the outputs of the test's server, with a simulated Wi-Fi beside them.
    std::shared_ptr<SystemControlService> makeService() {
        // Makes a second backend on the fixture's connection. The tests of the service leave the
        // fixture's own `backend` unstarted.
        return std::make_shared<SystemControlService>(
            std::make_shared<PulseAudioSystemRoutingBackend>(connection, "Audio output"),
            std::make_shared<SimulatedWiFiPowerBackend>(system), std::make_shared<QtMainExecutor>(),
            std::make_shared<SerialThreadExecutor>(), std::make_shared<SerialThreadExecutor>());
    }

    // Declared first, since the connection's initializer asks it for its address, and the backend
    // in turn takes the connection. These initializers run before SetUp starts the server.
    TestSoundServer server;
    SimulatedSystem system;
    std::shared_ptr<PulseAudioConnection> connection = std::make_shared<PulseAudioConnection>(
        server.address(),
        PulseAudioReconnectDelays{.first = std::chrono::milliseconds(50), .longest = std::chrono::milliseconds(400)});
    PulseAudioSystemRoutingBackend backend{connection, "Audio output"};
    EventLog events;
};

TEST_F(SoundServerOutputsTest, ListsTheSinksAndSwitchesTheDefaultCheckedByReadingBack) {
    const auto first = backend.start(events.handler());
    // Refers into `first`, which must therefore stay alive as long as the list is read.
    const auto& listed = std::get<SystemAudioRoutingSnapshot>(first);
    ASSERT_EQ(listed.outputs.size(), 2U);
    EXPECT_EQ(listed.outputs[0], (SystemAudioOutput{"one", "One", SystemAudioTransport::virtualDevice, true, true}));
    EXPECT_EQ(listed.outputs[1], (SystemAudioOutput{"two", "Two", SystemAudioTransport::virtualDevice, false, true}));
    EXPECT_EQ(listed.selectedID, "one");

    // The id is trimmed before it is looked up, so " two\n" selects "two".
    const auto switched = backend.selectOutput(" two\n");
    ASSERT_TRUE(std::holds_alternative<SystemAudioRoutingSnapshot>(switched));
    EXPECT_EQ(std::get<SystemAudioRoutingSnapshot>(switched).selectedID, "two");
    // Listed as before, the check moved.
    EXPECT_EQ(std::get<SystemAudioRoutingSnapshot>(switched).outputs,
              (std::vector<SystemAudioOutput>{{"one", "One", SystemAudioTransport::virtualDevice, false, true},
                                              {"two", "Two", SystemAudioTransport::virtualDevice, true, true}}));
    EXPECT_EQ(defaultSink(), "two");
    EXPECT_TRUE(events.saw(SystemControlBackendEvent::changed));

    // An id that is not among the server's sinks is refused with a failure of its own, distinct
    // from that of a stopped backend.
    EXPECT_EQ(std::get<SystemControlFailure>(backend.selectOutput("gone")), SystemControlFailure::outputRemoved);
    backend.stop();
    // After the stop even an output that exists is refused, and the check below shows that the
    // request did not reach the server: its default is still "two".
    EXPECT_EQ(std::get<SystemControlFailure>(backend.selectOutput("one")), SystemControlFailure::monitoringUnavailable);
    EXPECT_EQ(defaultSink(), "two");
}

TEST_F(SoundServerOutputsTest, ASinkRemovedWhileSelectedLeavesTheListAndCannotBePicked) {
    std::string module;
    // pactl prints the index of the loaded module, which is kept because unloading this one sink
    // needs it.
    ASSERT_TRUE(server.pactl(
        {"load-module", "module-null-sink", "sink_name=three", "sink_properties=device.description=Three"}, &module));
    ASSERT_TRUE(std::holds_alternative<SystemAudioRoutingSnapshot>(backend.start(events.handler())));
    ASSERT_EQ(std::get<SystemAudioRoutingSnapshot>(backend.selectOutput("three")).selectedID, "three");
    // Loading the sink and selecting it can themselves be reported as changes, which would hide
    // whether the removal is.
    events.clear();

    // The printed index ends in a line break, which must go before it can serve as an argument.
    ASSERT_TRUE(server.pactl({"unload-module", QString::fromStdString(trimmedOutput(module))}));
    EXPECT_TRUE(events.saw(SystemControlBackendEvent::changed));
    const auto after = std::get<SystemAudioRoutingSnapshot>(backend.snapshot());
    EXPECT_EQ(after.outputs.size(), 2U);
    // Which of the two remaining sinks becomes the default is the server's choice, so only the
    // removed one is ruled out.
    EXPECT_NE(after.selectedID, "three");
    EXPECT_EQ(std::get<SystemControlFailure>(backend.selectOutput("three")), SystemControlFailure::outputRemoved);
}

TEST_F(SoundServerOutputsTest, ALostServerEndsMonitoringAndItsReturnIsReported) {
    ASSERT_TRUE(std::holds_alternative<SystemAudioRoutingSnapshot>(backend.start(events.handler())));
    server.kill();
    EXPECT_TRUE(events.saw(SystemControlBackendEvent::invalidated));
    // Without its server the backend answers a read with `operationFailed` and a start with
    // `monitoringUnavailable`, as the start below shows.
    EXPECT_EQ(std::get<SystemControlFailure>(backend.snapshot()), SystemControlFailure::operationFailed);
    events.clear();
    // This start fails, yet its handler is the one that hears of the server's return: the log was
    // cleared just before, and the `changed` awaited below comes after it.
    EXPECT_EQ(std::get<SystemControlFailure>(backend.start(events.handler())),
              SystemControlFailure::monitoringUnavailable);

    ASSERT_TRUE(server.start());
    EXPECT_TRUE(events.saw(SystemControlBackendEvent::changed));
    // The report of the return does not resume the monitoring. A new start does, and now gives a
    // snapshot again.
    EXPECT_TRUE(std::holds_alternative<SystemAudioRoutingSnapshot>(backend.start(events.handler())));
}

// The whole road: the service shows the picked output once the sound server reports it.
TEST_F(SoundServerOutputsTest, TheServiceSwitchesTheOutputOffTheMainThread) {
    const auto service = makeService();
    service->start();
    ASSERT_TRUE(processEventsUntil([&] { return service->audio().value().selectedID == "one"; }));
    service->selectOutput("two");
    // Read before the event loop turns: the service marks the operation pending within the call,
    // ahead of the server's answer.
    EXPECT_EQ(service->audio().value().operation, SystemControlOperation::pending());
    EXPECT_TRUE(processEventsUntil([&] {
        const auto& audio = service->audio().value();
        // Both are required, since the new selection must be shown and the operation over before
        // the switch counts as done.
        return audio.selectedID == "two" && audio.operation == SystemControlOperation::idle();
    }));
    EXPECT_EQ(defaultSink(), "two");

    // Another client switches back: the service follows the server's event.
    ASSERT_TRUE(server.pactl({"set-default-sink", "one"}));
    EXPECT_TRUE(processEventsUntil([&] { return service->audio().value().selectedID == "one"; }));
    service->stop();
    // A stopped service keeps nothing of what it showed: the whole state equals a newly made one.
    EXPECT_EQ(service->audio().value(), SystemAudioControlState{});
}

// An open output picker follows the server's loss and return, and a server that comes after it opened.
TEST_F(SoundServerOutputsTest, AStartedServiceShowsTheOutputsAgainWhenTheServerReturns) {
    const auto service = makeService();
    // Compares the whole phase, so `unavailable` matches only together with its failure.
    const auto phaseIs = [&](SystemControlPhase phase) {
        return processEventsUntil([&] { return service->audio().value().phase == phase; });
    };
    const SystemControlPhase unavailable = SystemControlPhase::unavailable(SystemControlFailure::monitoringUnavailable);
    // Killed before the service starts, so that its first start finds no server.
    server.kill();
    service->start();
    ASSERT_TRUE(phaseIs(unavailable));
    ASSERT_TRUE(server.start());
    // The test does not call `start()` again. The service itself has to start its backend anew
    // when the return is reported.
    ASSERT_TRUE(phaseIs(SystemControlPhase::ready()));
    EXPECT_EQ(service->audio().value().outputs.size(), 2U);

    // The second round loses the server from the ready phase, where the first had none from the
    // beginning.
    server.kill();
    ASSERT_TRUE(phaseIs(unavailable));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(phaseIs(SystemControlPhase::ready()));
    EXPECT_EQ(service->audio().value().selectedID, "one");
    service->stop();
}

}  // namespace
}  // namespace nimbrel
