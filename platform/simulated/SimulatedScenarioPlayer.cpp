/*
 * Plays timed steps in a coroutine that sleeps until each step is due and then applies its keys in
 * one system update.
 */
#include "platform/simulated/SimulatedScenarioPlayer.h"

#include <utility>

#include "platform/simulated/SimulatedStateKeys.h"

namespace nimbrel {

namespace {

void applyStep(SimulatedSystem& system, const SimulatedScenarioStep& step) {
    system.update([&step](SimulatedSystemState& state) { SimulatedStateKeys::apply(step.set, state); });
}

// The scenario is taken by value so that the coroutine owns the steps it refers to across its
// sleeps.
Task playSteps(SimulatedSystem& system, TimeSource& time, SimulatedScenario scenario, bool repeat) {
    const auto& steps = scenario.steps();
    // A timeline of zero length must not loop, as it would repeat without time passing.
    const bool loops = repeat && !steps.empty() && steps.back().at > Duration::zero();
    MonotonicInstant start = time.now();
    do {
        for (const SimulatedScenarioStep& step : steps) {
            co_await time.sleepUntil(start + step.at);
            applyStep(system, step);
        }
        if (loops) {
            // Moves on by the timeline's length, not to the current time, so late wakes do not add
            // up. With steps at 0 and 2.5, the second round runs at 2.5 and 5.
            start += steps.back().at;
        }
    } while (loops);
}

}  // namespace

void SimulatedScenarioPlayer::play(SimulatedScenario scenario, bool repeat) {
    task_ = spawn(playSteps(system_, time_, std::move(scenario), repeat));
}

}  // namespace nimbrel
