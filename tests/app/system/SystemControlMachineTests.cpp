/*
 * Drives the audio and Wi-Fi control machines by hand: a test asks for work with start, refresh or
 * request, takes the token from what comes back, and hands a result in under that token through
 * readFinished or writeFinished. Whether that result lands depends on what was asked for, stopped
 * or invalidated in between, so many cases finish work late or out of order. A machine takes
 * requests only after a start, and refresh and event must name the period that start gave. The
 * helpers bring a fresh machine to its first landed reading in period 1, and the outcome is then
 * read from state() and from the returned effects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system/SystemControlRules.h"

namespace nimbrel {
namespace {

using Failure = SystemControlFailure;
using Operation = SystemControlOperation;
using Phase = SystemControlPhase;
using Result = SystemControlResult<SystemAudioRoutingSnapshot>;
using WiFiResult = SystemControlResult<SystemWiFiPowerSnapshot>;

// The id doubles as the name. The selected flag is separate from the snapshot's selectedID, so a
// caller has to keep the two in agreement.
SystemAudioOutput output(std::string id, bool selected, bool selectable = true) {
    return {.id = id, .name = id, .isSelected = selected, .isSelectable = selectable};
}

// Starts a period whose monitoring starts with `first`.
template <typename Machine, typename Result>
void startWith(Machine& machine, std::uint64_t lifecycle, const Result& first) {
    // `Result` is the template parameter here and hides the alias above, so a snapshot or a bare
    // failure can be passed; a failure lands too and leaves the control unavailable. A failed
    // ASSERT returns from this helper only, and the calling test goes on.
    const auto read = machine.start(lifecycle);
    ASSERT_TRUE(read.restartMonitoring);
    ASSERT_TRUE(machine.readFinished(read.token, first).landed);
}

// "speakers" selected, "phones" selectable, "hdmi" listed but not selectable.
SystemAudioRoutingSnapshot threeOutputs() {
    return {{output("speakers", true), output("phones", false), output("hdmi", false, false)}, "speakers"};
}

// Leaves "hdmi" out altogether, so a request for it that was held during loading finds its output
// gone when this reading lands.
SystemAudioRoutingSnapshot phonesSelected() {
    return {{output("phones", true), output("speakers", false)}, "phones"};
}

// An audio control started in period 1 and ready with `threeOutputs()`.
SystemAudioControlMachine readyAudio() {
    SystemAudioControlMachine machine;
    startWith(machine, 1, threeOutputs());
    return machine;
}

// The power and the ability to toggle are set apart, so a test can have a control that is off and
// yet cannot be switched on.
SystemWiFiControlMachine readyWiFi(SystemWiFiPower power, bool canToggle = true) {
    SystemWiFiControlMachine machine;
    startWith(machine, 1, SystemWiFiPowerSnapshot{power, false, canToggle});
    return machine;
}

// A refused request returns no write, and the operation tells why: it stays idle when the control
// is not ready or nothing needs changing, stays pending behind an earlier write, and becomes
// failed when the output itself is the obstacle. "hdmi" is listed, so it fails as not selectable,
// while "gone" fails as removed.
TEST(SystemControlMachineTest, AudioRequestsAreGuardedInOrder) {
    struct Case {
        const char* name;
        bool started;
        Result first;
        bool pendingWrite;
        std::string request;
        bool writes;
        Operation operation;
    };
    const std::vector<Case> cases{
        {"not started", false, threeOutputs(), false, "phones", false, Operation::idle()},
        {"phase unavailable", true, Failure::noAudioOutput, false, "phones", false, Operation::idle()},
        {"a write in flight", true, threeOutputs(), true, "phones", false, Operation::pending()},
        {"not listed", true, threeOutputs(), false, "gone", false, Operation::failed(Failure::outputRemoved)},
        {"not selectable", true, threeOutputs(), false, "hdmi", false, Operation::failed(Failure::outputNotSelectable)},
        {"already selected", true, threeOutputs(), false, "speakers", false, Operation::idle()},
        {"another output", true, threeOutputs(), false, "phones", true, Operation::pending()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SystemAudioControlMachine machine;
        if (c.started) {
            startWith(machine, 1, c.first);
        }
        // The earlier request is left unfinished on purpose, so the one under test meets a write
        // still in flight.
        if (c.pendingWrite) {
            ASSERT_TRUE(machine.request("phones"));
        }
        const auto write = machine.request(c.request);
        EXPECT_EQ(write.has_value(), c.writes);
        if (write) {
            EXPECT_EQ(write->request, c.request);
        }
        EXPECT_EQ(machine.state().operation, c.operation);
    }
}

// A request made during loading cannot be judged against outputs that may be out of date. It
// returns no write at once; the landing reading decides, and the write, if one is still needed,
// comes back with that landing. In "the newest of two", "hdmi" is replaced by "phones", so only
// "phones" is written and no failure for "hdmi" appears.
TEST(SystemControlMachineTest, ARequestWhileLoadingIsHeldUntilTheReadingLands) {
    struct Case {
        const char* name;
        std::vector<std::string> requests;
        Result reading;
        std::optional<std::string> written;
        Operation operation;
    };
    const std::vector<Case> cases{
        {"another output", {"phones"}, threeOutputs(), "phones", Operation::pending()},
        {"the newest of two", {"hdmi", "phones"}, threeOutputs(), "phones", Operation::pending()},
        {"selected by then", {"phones"}, phonesSelected(), std::nullopt, Operation::idle()},
        {"gone by then", {"hdmi"}, phonesSelected(), std::nullopt, Operation::failed(Failure::outputRemoved)},
        {"the control unavailable", {"phones"}, Failure::noAudioOutput, std::nullopt, Operation::idle()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto machine = readyAudio();
        // The second argument puts the control into its loading phase, which is what makes the
        // requests below wait. With false the phase stays as it was, and a request on a ready
        // control is written at once.
        const auto read = machine.refresh(1, true, false);
        for (const auto& id : c.requests)
            EXPECT_FALSE(machine.request(id));
        // A held request is not shown as pending, since no write has been issued for it yet.
        EXPECT_EQ(machine.state().operation, Operation::idle());
        const auto landing = machine.readFinished(read->token, c.reading);
        EXPECT_TRUE(landing.landed);
        EXPECT_EQ(landing.write ? std::optional(landing.write->request) : std::nullopt, c.written);
        EXPECT_EQ(machine.state().operation, c.operation);
    }

    // A stop drops what was held.
    auto machine = readyAudio();
    machine.refresh(1, true, false);
    machine.request("phones");
    machine.stop(2);
    // With "phones" selectable in this reading, a request that had survived the stop would come
    // back as a write here.
    EXPECT_FALSE(machine.readFinished(machine.start(3).token, threeOutputs()).write);
}

TEST(SystemControlMachineTest, SettledOnlyOnceTheNewestWorkHasLanded) {
    auto overtakenRead = [] {
        auto machine = readyAudio();
        const auto first = machine.refresh(1, true, false);
        // This newer read takes over from the first, whose result is then dropped. It does not
        // itself ask for the loading phase, but the phase set by the first read remains until a
        // reading lands.
        const auto second = machine.refresh(1, false, false);
        EXPECT_FALSE(machine.readFinished(first->token, threeOutputs()).landed);
        EXPECT_FALSE(machine.isSettled()) << "the newer read is still to land";
        EXPECT_EQ(machine.state().phase, Phase::loading());
        machine.readFinished(second->token, threeOutputs());
        EXPECT_TRUE(machine.isSettled());
    };
    auto readOvertakenByWrite = [] {
        auto machine = readyAudio();
        const auto read = machine.refresh(1, false, false);
        // The write overtakes the read already under way. That read's result is ignored when it
        // arrives, so only the end of the write settles the machine.
        const auto write = machine.request("phones");
        machine.readFinished(read->token, threeOutputs());
        EXPECT_FALSE(machine.isSettled());
        machine.writeFinished(write->token, phonesSelected());
        EXPECT_TRUE(machine.isSettled());
    };
    auto failedWrite = [] {
        auto machine = readyAudio();
        const auto write = machine.request("phones");
        // A failed write hands back a read to carry out, because the real state is unknown after
        // the failure. A successful write brings its own snapshot and needs none.
        const auto read = machine.writeFinished(write->token, Failure::operationFailed);
        EXPECT_FALSE(machine.isSettled()) << "the read after the failure is still to land";
        machine.readFinished(read->token, threeOutputs());
        EXPECT_TRUE(machine.isSettled());
    };
    auto invalidatedWhileReading = [] {
        auto machine = readyAudio();
        machine.refresh(1, true, false);
        // Invalidation abandons the outstanding read, so the machine is settled without its result
        // ever being handed in. The stop in the next case does the same.
        machine.event(SystemControlBackendEvent::invalidated, 1);
        EXPECT_TRUE(machine.isSettled());
    };
    auto stoppedWhileReading = [] {
        auto machine = readyAudio();
        machine.refresh(1, true, false);
        machine.stop(2);
        EXPECT_TRUE(machine.isSettled());
    };
    // The lambdas capture nothing and so convert to plain function pointers, which lets closures
    // of different types share one vector. A step that captured a local would no longer compile
    // here.
    for (const auto& [name, steps] : std::vector<std::pair<const char*, void (*)()>>{
             {"a read overtaken by a newer one", overtakenRead},
             {"a read overtaken by a write", readOvertakenByWrite},
             {"a failed write", failedWrite},
             {"invalidated while reading", invalidatedWhileReading},
             {"stopped while reading", stoppedWhileReading},
         }) {
        SCOPED_TRACE(name);
        steps();
    }
}

// Both requests return no write, so the return value cannot tell them apart; only the operation
// shows that the second one was satisfied and wiped the failure left by the first.
TEST(SystemControlMachineTest, AnAlreadySatisfiedRequestClearsAnEarlierFailure) {
    auto machine = readyAudio();
    ASSERT_FALSE(machine.request("gone"));
    ASSERT_EQ(machine.state().operation, Operation::failed(Failure::outputRemoved));
    EXPECT_FALSE(machine.request("speakers"));
    EXPECT_EQ(machine.state().operation, Operation::idle());
}

// Off is written even when the last reading already says off, while on is skipped when it is
// already on. Without the ability to toggle, a request that would change the power is refused too,
// and it leaves the operation idle, not failed.
TEST(SystemControlMachineTest, WiFiRequestsWriteOffAlwaysAndOnOnlyWhenOff) {
    struct Case {
        const char* name;
        SystemWiFiPower power;
        bool canToggle;
        bool on;
        bool writes;
    };
    const std::vector<Case> cases{
        {"on while on", SystemWiFiPower::on, true, true, false},
        {"on while off", SystemWiFiPower::off, true, true, true},
        {"off while on", SystemWiFiPower::on, true, false, true},
        {"off while off", SystemWiFiPower::off, true, false, true},
        {"no switch", SystemWiFiPower::off, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto machine = readyWiFi(c.power, c.canToggle);
        EXPECT_EQ(machine.request(c.on).has_value(), c.writes);
        EXPECT_EQ(machine.state().operation, c.writes ? Operation::pending() : Operation::idle());
    }
}

TEST(SystemControlMachineTest, OnlyTheLatestWorkLands) {
    // Each case runs steps on a ready audio control and checks whether the result it names lands.
    auto readDuringWrite = [] {
        auto machine = readyAudio();
        const auto write = machine.request("phones");
        // Order matters here: a read begun after the write may land before it, showing "speakers"
        // still selected, without ending the pending operation or voiding the write's token. In
        // the next case the read begins first, and the write makes it stale.
        const auto read = machine.refresh(1, false, false);
        EXPECT_TRUE(machine.readFinished(read->token, threeOutputs()).landed);
        EXPECT_EQ(machine.state().operation, Operation::pending());
        EXPECT_FALSE(machine.writeFinished(write->token, phonesSelected()));
        EXPECT_EQ(machine.state().selectedID, "phones");
        EXPECT_EQ(machine.state().operation, Operation::idle());
    };
    auto readOvertakenByWrite = [] {
        auto machine = readyAudio();
        const auto read = machine.refresh(1, false, false);
        const auto write = machine.request("phones");
        EXPECT_FALSE(machine.readFinished(read->token, threeOutputs()).landed);
        EXPECT_EQ(machine.state().operation, Operation::pending());
        machine.writeFinished(write->token, phonesSelected());
        EXPECT_EQ(machine.state().selectedID, "phones");
    };
    auto twoEventReads = [] {
        auto machine = readyAudio();
        const auto first = machine.refresh(1, false, false);
        const auto second = machine.refresh(1, false, false);
        // The results arrive in reverse order. Were the late first one accepted, the selection
        // would go back from "phones" to "speakers".
        EXPECT_TRUE(machine.readFinished(second->token, phonesSelected()).landed);
        EXPECT_FALSE(machine.readFinished(first->token, threeOutputs()).landed);
        EXPECT_EQ(machine.state().selectedID, "phones");
    };
    auto writeAcrossRestart = [] {
        auto machine = readyAudio();
        const auto write = machine.request("phones");
        machine.stop(2);
        startWith(machine, 3, threeOutputs());
        // writeFinished returns nothing both for a success and for a result it drops, so the two
        // state checks below are what prove that the old write did not land in period 3.
        EXPECT_FALSE(machine.writeFinished(write->token, phonesSelected()));
        EXPECT_EQ(machine.state().selectedID, "speakers");
        EXPECT_EQ(machine.state().operation, Operation::idle());
    };
    auto readAcrossStop = [] {
        auto machine = readyAudio();
        const auto read = machine.refresh(1, false, false);
        machine.stop(2);
        EXPECT_FALSE(machine.readFinished(read->token, phonesSelected()).landed);
        // A stop puts the state back to its default value, and a late result must leave it so.
        EXPECT_EQ(machine.state(), SystemAudioControlState{});
    };
    auto oldPeriodEvent = [] {
        auto machine = readyAudio();
        machine.stop(2);
        machine.start(3);
        // Period 1 ended with the stop, so its events yield no effects and its refresh yields no
        // read. Period 3 keeps loading, untouched even by the invalidation.
        EXPECT_TRUE(machine.event(SystemControlBackendEvent::changed, 1).empty());
        EXPECT_TRUE(machine.event(SystemControlBackendEvent::invalidated, 1).empty());
        EXPECT_FALSE(machine.refresh(1, true, false));
        EXPECT_EQ(machine.state().phase, Phase::loading());
    };
    for (const auto& [name, steps] : std::vector<std::pair<const char*, void (*)()>>{
             {"a read begun during a write lands before it, keeping it pending", readDuringWrite},
             {"a read overtaken by a write", readOvertakenByWrite},
             {"two event reads: only the second lands", twoEventReads},
             {"a write across a stop and start", writeAcrossRestart},
             {"a read across a stop", readAcrossStop},
             {"an event of an earlier period", oldPeriodEvent},
         }) {
        SCOPED_TRACE(name);
        steps();
    }
}

TEST(SystemControlMachineTest, AFailedWriteStaysShownThroughTheReadAfterIt) {
    auto machine = readyAudio();
    const auto write = machine.request("phones");
    const auto read = machine.writeFinished(write->token, Failure::outputRemoved);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->restartMonitoring);
    // The token carries this flag so that the follow-up read can update the outputs without wiping
    // the failure before it has been seen. The phase stays ready throughout, since the control
    // itself still works.
    EXPECT_TRUE(read->token.preserveOperationFailure);
    EXPECT_EQ(machine.state().operation, Operation::failed(Failure::outputRemoved));
    EXPECT_EQ(machine.state().phase, Phase::ready());

    const SystemAudioRoutingSnapshot without{{output("speakers", true)}, "speakers"};
    EXPECT_TRUE(machine.readFinished(read->token, without).landed);
    EXPECT_EQ(machine.state().operation, Operation::failed(Failure::outputRemoved));
    EXPECT_EQ(machine.state().outputs, without.outputs);

    // A read that does not preserve failures clears it.
    const auto refresh = machine.refresh(1, true, false);
    EXPECT_EQ(machine.state().phase, Phase::loading());
    EXPECT_TRUE(machine.readFinished(refresh->token, without).landed);
    EXPECT_EQ(machine.state().operation, Operation::idle());
    EXPECT_EQ(machine.state().phase, Phase::ready());
}

// Each event names its period and returns the effects to carry out. A change only schedules a
// read, an interruption also goes to loading unless a write is pending, and an invalidation makes
// the control unavailable. CancelWrite is returned on invalidation even with no write in flight.
TEST(SystemControlMachineTest, EventsAndPhases) {
    using Event = SystemControlBackendEvent;
    struct Case {
        const char* name;
        bool pendingWrite;
        Event event;
        Phase phase;
        bool canToggle;
        std::vector<SystemControlEffect<bool>> effects;
    };
    const std::vector<Case> cases{
        {"changed", false, Event::changed, Phase::ready(), true, {SystemControlEffects::ScheduleEventRead{1}}},
        {"interrupted",
         false,
         Event::interrupted,
         Phase::loading(),
         false,
         {SystemControlEffects::ScheduleEventRead{1}}},
        {"interrupted during a write",
         true,
         Event::interrupted,
         Phase::ready(),
         true,
         {SystemControlEffects::ScheduleEventRead{1}}},
        {"invalidated",
         false,
         Event::invalidated,
         Phase::unavailable(Failure::monitoringUnavailable),
         false,
         {SystemControlEffects::CancelWrite{}}},
        {"invalidated during a write",
         true,
         Event::invalidated,
         Phase::unavailable(Failure::monitoringUnavailable),
         false,
         {SystemControlEffects::CancelWrite{}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from off makes the request for on below a real write; from on it would be
        // refused and leave nothing pending.
        auto machine = readyWiFi(SystemWiFiPower::off);
        std::optional<SystemControlEffects::Write<bool>> write;
        if (c.pendingWrite) write = machine.request(true);
        EXPECT_EQ(machine.event(c.event, 1), c.effects);
        EXPECT_EQ(machine.state().phase, c.phase);
        EXPECT_EQ(machine.state().canToggle, c.canToggle);
        if (c.event == Event::invalidated) {
            EXPECT_EQ(machine.state().operation, Operation::idle());
            EXPECT_FALSE(machine.state().power);
            if (write) {
                // The write's result arrives after the invalidation and must be dropped, or it
                // would bring the control back to ready with its power on. The phase is checked
                // again below for that reason.
                EXPECT_FALSE(machine.writeFinished(write->token, SystemWiFiPowerSnapshot{SystemWiFiPower::on}));
            }
            EXPECT_EQ(machine.state().phase, c.phase);
        }
    }
}

// An unavailable control has no monitoring to rely on, so its next read must also restart that.
// Once a good reading has landed, the last refresh here no longer asks for it.
TEST(SystemControlMachineTest, AReadOfAnUnavailableControlRestartsItsMonitoring) {
    SystemWiFiControlMachine machine;
    startWith(machine, 1, Failure::noWiFiInterface);
    EXPECT_EQ(machine.state().phase, Phase::unavailable(Failure::noWiFiInterface));

    const auto read = machine.refresh(1, true, false);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->restartMonitoring);
    EXPECT_EQ(machine.state().phase, Phase::loading());
    EXPECT_TRUE(machine.readFinished(read->token, SystemWiFiPowerSnapshot{SystemWiFiPower::on, true, true}).landed);
    EXPECT_EQ(machine.state(), (SystemWiFiControlState{Phase::ready(), SystemWiFiPower::on, true, true}));
    EXPECT_FALSE(machine.refresh(1, false, false)->restartMonitoring);
}

TEST(SystemControlMachineTest, TheStartLandsAsAReadOfItsPeriod) {
    SystemAudioControlMachine machine;
    const auto first = machine.start(1);
    machine.stop(2);
    const auto second = machine.start(3);
    // The first start belongs to period 1, which the stop ended. Its snapshot is dropped, and
    // period 3 goes on loading.
    EXPECT_FALSE(machine.readFinished(first.token, phonesSelected()).landed);
    EXPECT_EQ(machine.state().phase, Phase::loading());

    // A read that overtakes the start starts the monitoring in its place, until one of them lands.
    EXPECT_EQ(machine.event(SystemControlBackendEvent::changed, 3),
              (std::vector<SystemControlEffect<std::string>>{SystemControlEffects::ScheduleEventRead{3}}));
    const auto overtaking = machine.refresh(3, false, false);
    ASSERT_TRUE(overtaking);
    EXPECT_TRUE(overtaking->restartMonitoring);
    // The start's own result counts as a read that was overtaken, so dropping it is right even
    // though its period is still running.
    EXPECT_FALSE(machine.readFinished(second.token, threeOutputs()).landed);
    EXPECT_TRUE(machine.readFinished(overtaking->token, threeOutputs()).landed);
    EXPECT_EQ(machine.state().selectedID, "speakers");
    EXPECT_FALSE(machine.refresh(3, false, false)->restartMonitoring);
}

TEST(SystemControlMachineTest, StopEndsThePeriodOnce) {
    auto machine = readyAudio();
    ASSERT_TRUE(machine.request("phones"));
    // Comparing vectors checks the order as well: the scheduled read and the write are cancelled
    // before the monitoring stops.
    EXPECT_EQ(machine.stop(2), (std::vector<SystemControlEffect<std::string>>{SystemControlEffects::CancelEventRead{},
                                                                              SystemControlEffects::CancelWrite{},
                                                                              SystemControlEffects::StopMonitoring{}}));
    EXPECT_EQ(machine.state(), SystemAudioControlState{});
    // A second stop has nothing left to end and returns no effects. The number given to the first
    // stop does not open a period either, so a refresh naming 2 is refused.
    EXPECT_TRUE(machine.stop(3).empty());
    EXPECT_FALSE(machine.refresh(2, true, false));
    EXPECT_FALSE(machine.request("phones"));
}

TEST(SystemControlMachineTest, GenerationsWrapAround) {
    auto machine = readyAudio();
    // The period after the largest 64-bit value is 0, which is smaller than the ones before it.
    // Work of that period must still land, so a newer period cannot be recognised by a larger
    // number.
    machine.stop(UINT64_MAX);
    startWith(machine, 0, threeOutputs());
    const auto read = machine.refresh(0, false, false);
    EXPECT_TRUE(machine.readFinished(read->token, phonesSelected()).landed);
}

}  // namespace
}  // namespace nimbrel
