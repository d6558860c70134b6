#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "platform/power/SleepWakeClient.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The wakes of the simulated system: each rise of the session section's wake count (the scenario key
// "wake"), made on any thread, is told on the main executor, several within one turn of the main loop
// as one. The system must outlive this object; create and destroy it on the main thread.
class SimulatedSleepWakeClient final : public SleepWakeClient {
public:
    SimulatedSleepWakeClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    [[nodiscard]] Subscription observeWakes(std::function<void()> observer) override;

private:
    ObserverList<void()> observers_;
    // Last, so that it stops before the observers it calls go.
    SimulatedStateObserver<std::uint64_t> wakes_;
};

}  // namespace nimbrel
