/*
 * Turns the session's locked flag into two signals, told one after the other to the observers kept
 * for each. The section observer is given that flag alone, so session.active reaches callers only
 * through sessionLockReading().
 */
#include "platform/simulated/SimulatedDistributedSignalCenter.h"

#include <utility>

namespace nimbrel {

SimulatedDistributedSignalCenter::SimulatedDistributedSignalCenter(SimulatedSystem& system,
                                                                   std::shared_ptr<Executor> mainExecutor)
    : system_(system),
      locked_(
          system, std::move(mainExecutor), SimulatedSection::session,
          [](const SimulatedSystemState& state) { return state.session.locked; },
          [this](bool locked) {
              tell(locked ? DistributedSignal::screenIsLocked : DistributedSignal::screenIsUnlocked);
              tell(locked ? DistributedSignal::screenLockUIIsShown : DistributedSignal::screenLockUIIsHidden);
          }) {}

SessionLockReading SimulatedDistributedSignalCenter::sessionLockReading() const {
    // One copy of the state serves both fields, so they describe the same moment even if another
    // thread changes the session.
    const SimulatedSystemState state = system_.state();
    return {.isOnConsole = state.session.active, .isScreenLocked = state.session.locked};
}

void SimulatedDistributedSignalCenter::tell(DistributedSignal signal) {
    // Looked up with find(), since operator[] would add an empty list for a signal that was never
    // observed.
    const auto observers = observers_.find(signal);
    if (observers != observers_.end()) {
        observers->second.notify();
    }
}

}  // namespace nimbrel
