#pragma once

#include <map>
#include <memory>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "platform/signals/DistributedSignalCenter.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The session's signals on the simulated system: the session section's lock turning on tells the screen
// locked and its lock screen shown, turning off the reverse, on the main executor. The reading is the
// section's: on the console while active, locked while locked. The system must outlive this object;
// create and destroy it on the main thread.
class SimulatedDistributedSignalCenter final : public DistributedSignalCenter {
public:
    SimulatedDistributedSignalCenter(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    [[nodiscard]] Subscription observe(DistributedSignal signal, std::function<void()> observer) override {
        return observers_[signal].add(std::move(observer));
    }
    SessionLockReading sessionLockReading() const override;

private:
    void tell(DistributedSignal signal);

    SimulatedSystem& system_;
    std::map<DistributedSignal, ObserverList<void()>> observers_;
    // Last, so that it stops before the observers it calls go.
    SimulatedStateObserver<bool> locked_;
};

}  // namespace nimbrel
