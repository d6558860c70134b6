#include "platform/simulated/SimulatedSystemClockClient.h"

#include <utility>

namespace nimbrel {

// The counts only grow, so every change of one is a change of the clock or the zone.
SimulatedSystemClockClient::SimulatedSystemClockClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : clockChanges_(
          system, mainExecutor, SimulatedSection::session,
          [](const SimulatedSystemState& state) { return state.session.clockChangeCount; },
          [this](std::uint64_t) { clockObservers_.notify(); }),
      zoneChanges_(
          system, std::move(mainExecutor), SimulatedSection::session,
          [](const SimulatedSystemState& state) { return state.session.timeZoneChangeCount; },
          [this](std::uint64_t) { zoneObservers_.notify(); }) {}

Subscription SimulatedSystemClockClient::observeClockChanges(std::function<void()> observer) {
    return clockObservers_.add(std::move(observer));
}

Subscription SimulatedSystemClockClient::observeTimeZoneChanges(std::function<void()> observer) {
    return zoneObservers_.add(std::move(observer));
}

}  // namespace nimbrel
