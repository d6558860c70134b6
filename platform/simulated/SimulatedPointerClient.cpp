/*
 * Reports the simulated pointer: a location request reads the system's state directly, while a
 * state observer watches the pointer section and passes each change on to the registered observers
 * as a move.
 */
#include "platform/simulated/SimulatedPointerClient.h"

#include <utility>

namespace nimbrel {

// The callback uses observers_, which is constructed before pointer_.
SimulatedPointerClient::SimulatedPointerClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : system_(system),
      pointer_(
          system, std::move(mainExecutor), SimulatedSection::pointer,
          [](const SimulatedSystemState& state) { return state.pointer; },
          [this](const SimulatedPointerState& pointer) {
              observers_.notify({.kind = PointerActivity::Kind::moved, .location = pointer.location});
          }) {}

Point SimulatedPointerClient::location() const {
    return system_.state().pointer.location;
}

Subscription SimulatedPointerClient::observe(std::function<void(const PointerActivity&)> observer) {
    return observers_.add(std::move(observer));
}

}  // namespace nimbrel
