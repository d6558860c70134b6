#include "platform/simulated/SimulatedSleepWakeClient.h"

#include <utility>

namespace nimbrel {

// The count only grows, so every change of it is a wake.
SimulatedSleepWakeClient::SimulatedSleepWakeClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : wakes_(
          system, std::move(mainExecutor), SimulatedSection::session,
          [](const SimulatedSystemState& state) { return state.session.wakeCount; },
          [this](std::uint64_t) { observers_.notify(); }) {}

Subscription SimulatedSleepWakeClient::observeWakes(std::function<void()> observer) {
    return observers_.add(std::move(observer));
}

}  // namespace nimbrel
