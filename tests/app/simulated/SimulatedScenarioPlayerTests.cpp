/*
 * Plays scenarios against a simulated system whose clock moves only when a test advances it, so
 * steps scheduled seconds apart are checked without waiting. Each test builds a player over the
 * fixture's system and time source, calls play, advances the time and reads the result back from
 * the system's state. The count of pending sleepers tells whether a playing task still waits for a
 * later step. The demo tests play the built-in scenario on repeat and sample the state once per
 * simulated second.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "core/time/ManualTimeSource.h"
#include "platform/simulated/DemoScenario.h"
#include "platform/simulated/SimulatedScenarioPlayer.h"

namespace nimbrel {
namespace {

// Each test makes its own player as a local variable, so the player is destroyed before the system
// and the time source it refers to.
class SimulatedScenarioPlayerTest : public testing::Test {
protected:
    std::optional<std::string> frontmost() const { return system.state().applications.frontmost; }
    int version() const { return system.state().operatingSystem.majorVersion; }

    SimulatedSystem system;
    ManualTimeSource time;
};

// Every step sets a different version, so the version alone tells which step was applied last.
SimulatedScenario versions() {
    return SimulatedScenario::parse(R"([
        {"at": 0, "set": {"operatingSystemMajorVersion": 10}},
        {"at": 1, "set": {"operatingSystemMajorVersion": 11}},
        {"at": 2.5, "set": {"operatingSystemMajorVersion": 12}}
    ])");
}

TEST_F(SimulatedScenarioPlayerTest, AppliesEachStepWhenTheClockReachesIt) {
    time.advance(Duration::seconds(100));  // step times count from the start of play, not from zero
    SimulatedScenarioPlayer player(system, time);
    player.play(versions());
    EXPECT_EQ(version(), 10) << "a step at zero is applied at once";

    // One millisecond short of the second step; the next advance lands exactly on it, and a step
    // is due at that very instant, not after it.
    time.advance(Duration::milliseconds(999));
    EXPECT_EQ(version(), 10);
    time.advance(Duration::milliseconds(1));
    EXPECT_EQ(version(), 11);
    // Six seconds into play, well past the last step at 2.5 s, so nothing is left to wait for.
    time.advance(Duration::seconds(5));
    EXPECT_EQ(version(), 12);
    EXPECT_EQ(time.pendingSleeperCount(), 0u) << "played once, the task has ended";
}

TEST_F(SimulatedScenarioPlayerTest, StoppingOrReplacingDropsTheStepsNotYetApplied) {
    {
        SimulatedScenarioPlayer player(system, time);
        player.play(versions());
        // The step at zero has been applied by now; stopping takes away the wait for the step at
        // one second.
        player.stop();
        EXPECT_EQ(time.pendingSleeperCount(), 0u);

        player.play(versions());
        // Replaces the running scenario. Had the first one gone on, its step at 1 s would set
        // version 11; the new step is due two seconds after this call.
        player.play(SimulatedScenario::parse(R"([{"at": 2, "set": {"frontmostApplication": "a"}}])"));
        time.advance(Duration::seconds(1));
        EXPECT_EQ(version(), 10) << "the first scenario's second step never comes";
        time.advance(Duration::seconds(1));
        EXPECT_EQ(frontmost(), "a");

        // Leaves a step waiting when the scope ends, so the player's destruction has to remove the
        // sleeper.
        player.play(versions());
    }
    EXPECT_EQ(time.pendingSleeperCount(), 0u) << "a destroyed player stops playing";
}

TEST_F(SimulatedScenarioPlayerTest, RepeatsFromTheLastStepAndPlaysATimelessScenarioOnce) {
    SimulatedScenarioPlayer player(system, time);
    player.play(versions(), true);
    // At 2.5 s the last step sets 12, and the next round's step at zero follows at the same
    // instant and sets 10. The following second brings the new round to its step at 1 s, hence 11.
    time.advance(Duration::milliseconds(2500));
    EXPECT_EQ(version(), 10) << "the next round starts with the last step of the previous one";
    time.advance(Duration::seconds(1));
    EXPECT_EQ(version(), 11);

    // A round whose only step is at zero takes no time, so repeating it would never let the clock
    // move. It ends after one pass although repeating was asked for.
    player.play(SimulatedScenario::parse(R"([{"at": 0, "set": {"operatingSystemMajorVersion": 1}}])"), true);
    EXPECT_EQ(version(), 1);
    EXPECT_EQ(time.pendingSleeperCount(), 0u);
}

TEST_F(SimulatedScenarioPlayerTest, DemoMovesTheFocusBetweenApplicationsRoundAfterRound) {
    SimulatedScenarioPlayer player(system, time);
    player.play(DemoScenario::make(), true);
    const auto start = frontmost();
    ASSERT_TRUE(start.has_value());
    EXPECT_TRUE(system.state().applications.isInstalled("org.gnome.Music"));

    std::set<std::string> seen;
    // The set ignores applications seen before, so the size checked below counts distinct ones. A
    // focus that comes and goes between two samples would be missed.
    for (int second = 0; second < 200; ++second) {
        time.advance(Duration::seconds(1));
        if (const auto current = frontmost()) {
            seen.insert(*current);
        }
    }
    EXPECT_GE(seen.size(), 3u);
    EXPECT_EQ(time.pendingSleeperCount(), 1u) << "still playing";
}

// A round of the demo ends on the desktop it started from, as far as the island's sources see it: the next
// round's first step changes nothing they announce, so no peeks of its own pile up at its start and cut
// the round's first peeks short.
TEST_F(SimulatedScenarioPlayerTest, DemoEndsEachRoundOnTheDesktopItStartedFrom) {
    // The tuple holds copies of the five sections, so a value taken at the start does not follow
    // later changes to the state.
    const auto announced = [this] {
        const SimulatedSystemState& state = system.state();
        return std::tuple(state.power, state.audio, state.network, state.focus, state.bluetooth);
    };
    SimulatedScenarioPlayer player(system, time);
    player.play(DemoScenario::make(), true);
    const auto atTheStart = announced();

    const std::int64_t round = DemoScenario::make().steps().back().at.wholeSeconds();
    // Stops one second short of the last step: at that step the next round begins as well, and its
    // first step would hide a difference left by this one. With a round of 60 s, the last look is
    // at 59 s.
    for (std::int64_t second = 1; second < round; ++second) {
        time.advance(Duration::seconds(1));
        // Without this look halfway, a demo that changed nothing would also pass the final
        // comparison.
        if (second == round / 2) {
            EXPECT_NE(announced(), atTheStart) << "the round changes the desktop";
        }
    }
    EXPECT_EQ(announced(), atTheStart);
}

// The demo plays what a person meets on the island; the diagnostics page's test event is not among it.
TEST_F(SimulatedScenarioPlayerTest, DemoNeverSendsTheDiagnosticsTestEvent) {
    SimulatedScenarioPlayer player(system, time);
    player.play(DemoScenario::make(), true);

    const std::int64_t round = DemoScenario::make().steps().back().at.wholeSeconds();
    // Checks before advancing, so the step at zero is covered too. The field counts requests, so
    // one made between two samples still shows at the next.
    for (std::int64_t second = 0; second <= round; ++second) {
        ASSERT_EQ(system.state().user.testEventRequests, 0u) << "at " << second << " s";
        time.advance(Duration::seconds(1));
    }
}

}  // namespace
}  // namespace nimbrel
