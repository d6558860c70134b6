/*
 * Answers each housing query from the system's current state, while the observer on the displays
 * section only calls handlers that take no argument, so a handler that wants the new housing has
 * to call notch() again.
 */
#include "platform/simulated/SimulatedDisplayNotches.h"

#include <utility>

namespace nimbrel {

SimulatedDisplayNotches::SimulatedDisplayNotches(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : system_(system),
      displays_(
          system, std::move(mainExecutor), SimulatedSection::displays,
          [](const SimulatedSystemState& state) { return state.displays; },
          [this](const SimulatedDisplaysState&) { handlers_.notify(); }) {}

std::optional<DisplayNotch> SimulatedDisplayNotches::notch(const std::string& screenName,
                                                           std::size_t screenIndex) const {
    // Can already include a change whose notification has yet to reach the main executor.
    return system_.state().displays.notchFor(screenName, screenIndex);
}

Subscription SimulatedDisplayNotches::addNotchObserver(std::function<void()> handler) {
    return handlers_.add(std::move(handler));
}

}  // namespace nimbrel
