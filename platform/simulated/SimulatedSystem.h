#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"
#include "platform/simulated/SimulatedSystemState.h"

namespace nimbrel {

// The one simulated system that every stand-in reads and writes. Tests change it directly, the
// scenario player changes it on a timeline. Safe to use from any thread; observers are called on the
// thread that made the change, after the change is stored, and never while a lock is held.
class SimulatedSystem {
public:
    // Told which sections one change touched (at least one, in declaration order).
    using Observers = ObserverList<void(const std::vector<SimulatedSection>& changed)>;
    using Observer = Observers::Observer;

    explicit SimulatedSystem(SimulatedSystemState initial = {});

    SimulatedSystemState state() const;

    // Lets `change` edit a copy of the state, stores the copy and notifies the observers when any
    // section differs afterwards. Returns the sections that changed.
    std::vector<SimulatedSection> update(const std::function<void(SimulatedSystemState&)>& change);

    // Installs an observer until the subscription goes; the subscription may outlive the system.
    [[nodiscard]] Subscription observe(Observer observer);

private:
    mutable std::mutex mutex_;
    SimulatedSystemState state_;
    Observers observers_;
};

}  // namespace nimbrel
