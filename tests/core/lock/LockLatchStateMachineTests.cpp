/*
 * Replays sequences of signals into a LockLatchStateMachine and compares the effects it answers at
 * each step. The system argument is the session's own report: true for locked, false for unlocked,
 * nullopt for unknown. The latch remembers that a lock happened, while a veto withdraws the card
 * without clearing the latch. Steps of a row share one machine, so their order matters.
 */
#include "core/lock/LockLatchStateMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace nimbrel {
namespace {

using Effects = LockWidgetEffects;
using Content = LockWidgetEffects::Content;
using Panel = LockWidgetEffects::Panel;
using System = LockLatchStateMachine::SystemLockState;

const Effects present{.panel = Panel::present};
// The heartbeat goes on while the card is withdrawn, because a later tick reporting locked is what
// brings it back.
const Effects hideKeeping{.panel = Panel::hide, .keepHeartbeat = true};
const Effects hideStopping{.panel = Panel::hide};
// The answer to the signal that sets the latch while enabled; later refreshes neither capture
// content nor give a cue again.
const Effects lockedAndShown{.content = Content::capture, .panel = Panel::present, .cue = LockCue::lock};

// One step: what happens to the machine, and what it must answer.
struct Step {
    std::function<Effects(LockLatchStateMachine&)> event;
    Effects effects;
};

Step lockSignal(System system, Effects effects) {
    // Captures by value, since the step runs long after this helper has returned.
    return {[system](LockLatchStateMachine& m) { return m.lockStateChanged(true, system); }, effects};
}
Step unlockSignal(System system, Effects effects) {
    return {[system](LockLatchStateMachine& m) { return m.lockStateChanged(false, system); }, effects};
}
Step session(bool active, System system, Effects effects) {
    return {[=](LockLatchStateMachine& m) { return m.sessionChanged(active, system); }, effects};
}
Step tick(System system, Effects effects) {
    return {[system](LockLatchStateMachine& m) { return m.heartbeat(system); }, effects};
}
Step enable(bool enabled, System system, Effects effects) {
    return {[=](LockLatchStateMachine& m) { return m.setEnabled(enabled, system); }, effects};
}
Step wake(System system, Effects effects) {
    return {[system](LockLatchStateMachine& m) { return m.woke(system); }, effects};
}

TEST(LockLatchStateMachineTests, FollowsTheSignalsAndTheSessionsReport) {
    // In the veto row, a resigned session with an unknown report hides the card, and a wake with
    // another unknown report keeps it hidden. A new lock signal lifts the veto, so the card
    // returns although the report is still unknown. Without a veto, an unknown report does not
    // hide a card that was just latched.
    const struct {
        const char* name;
        bool startsEnabled;
        std::vector<Step> steps;
        // Independent of what is visible: the latch stays set while the card is vetoed or the
        // feature is disabled.
        bool latchedAtEnd;
    } cases[] = {
        {"lock then unlock",
         true,
         {lockSignal(true, lockedAndShown),
          unlockSignal(false, {.content = Content::clear, .panel = Panel::hide, .cue = LockCue::unlock})},
         false},
        {"a second lock signal only refreshes",
         true,
         {lockSignal(true, lockedAndShown), lockSignal(true, present)},
         true},
        {"unlock while unlocked does nothing", true, {unlockSignal(false, {})}, false},
        {"an unknown report never hides a card just latched", true, {lockSignal(std::nullopt, lockedAndShown)}, true},
        {"locked while disabled: content and cue, no card, no heartbeat",
         false,
         {lockSignal(true, {.content = Content::capture, .panel = Panel::hide, .cue = LockCue::lock}), tick(true, {}),
          enable(true, true, present)},
         true},
        {"session resigned while the session says locked is a lock",
         true,
         {session(false, true, lockedAndShown)},
         true},
        {"session active while locked refreshes only a set latch",
         true,
         {session(true, true, {}), lockSignal(true, lockedAndShown), session(true, true, present)},
         true},
        {"session says unlocked: withdrawn, polled, back when locked again",
         true,
         {lockSignal(true, lockedAndShown), session(true, false, hideKeeping), tick(std::nullopt, hideKeeping),
          tick(true, present), tick(false, hideKeeping)},
         true},
        {"the veto holds an unknown report until the next signal",
         true,
         {lockSignal(true, lockedAndShown), session(false, std::nullopt, hideKeeping), wake(std::nullopt, hideKeeping),
          lockSignal(std::nullopt, present)},
         true},
        {"wake while unlocked does nothing", true, {wake(true, {})}, false},
        {"disabling while shown hides and stops the heartbeat",
         true,
         {lockSignal(true, lockedAndShown), enable(false, true, hideStopping), tick(true, {})},
         true},
    };
    for (const auto& c : cases) {
        LockLatchStateMachine machine;
        // Nothing is latched yet, so this merely sets the starting condition and its answer is not
        // checked.
        machine.setEnabled(c.startsEnabled, false);
        for (std::size_t index = 0; index < c.steps.size(); ++index) {
            // Calling the event changes the machine, so each step starts from the state the
            // previous one left.
            EXPECT_EQ(c.steps[index].event(machine), c.steps[index].effects) << c.name << ", step " << index;
        }
        EXPECT_EQ(machine.isLatched(), c.latchedAtEnd) << c.name;
    }
}

TEST(LockLatchStateMachineTests, StopClearsTheLatchWithoutACue) {
    LockLatchStateMachine machine;
    machine.setEnabled(true, false);
    machine.lockStateChanged(true, true);
    // Reports unlocked while the latch is set, which raises the veto, so stop() has both flags to
    // clear.
    machine.sessionChanged(true, false);
    machine.stop();
    EXPECT_FALSE(machine.isLatched());
    EXPECT_FALSE(machine.isVetoed());
    // Getting the full first-lock answer, with the card presented, also shows that stop() leaves
    // the machine enabled: a disabled one would answer with hide.
    EXPECT_EQ(machine.lockStateChanged(true, std::nullopt), lockedAndShown) << "it starts again from scratch";
}

}  // namespace
}  // namespace nimbrel
