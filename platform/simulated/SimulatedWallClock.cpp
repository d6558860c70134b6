/*
 * Keeps the simulated time as an offset from the machine's clock instead of a stored time, so it
 * runs on by itself. The observer of the session's change counter renews the offset, and now()
 * adds it to a fresh machine reading; the atomic offset is what the two share.
 */
#include "platform/simulated/SimulatedWallClock.h"

#include <utility>

namespace nimbrel {

SimulatedWallClock::SimulatedWallClock(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor,
                                       std::shared_ptr<const WallClock> machineClock)
    : machineClock_(std::move(machineClock)),
      clockChanges_(
          system, std::move(mainExecutor), SimulatedSection::session,
          [](const SimulatedSystemState& state) { return state.session.clockChangeCount; },
          [this, &system](std::uint64_t) { follow(system); }) {
    // Takes up a clock that the state already has set when this object is made.
    follow(system);
}

// The offset is taken when the change is heard of, a moment after it was made.
void SimulatedWallClock::follow(SimulatedSystem& system) {
    if (const auto setTo = system.state().session.clockSetTo) {
        // With the machine at 3000 and the clock set to 5000 the offset is 2000, so a machine
        // reading of 3010 gives 5010.
        offsetSeconds_ = setTo->secondsSinceReferenceDate - machineClock_->now().secondsSinceReferenceDate();
    }
}

WallInstant SimulatedWallClock::now() const {
    const WallInstant machine = machineClock_->now();
    const auto offset = Duration::fromSeconds(offsetSeconds_.load());
    // An offset with no Duration form, or a sum out of range, gives the machine's time.
    return offset ? machine.checkedAdd(*offset).value_or(machine) : machine;
}

}  // namespace nimbrel
