#pragma once

#include <cstdint>
#include <memory>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "platform/clock/SystemClockClient.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The clock and time-zone changes the simulated session counts.
class SimulatedSystemClockClient final : public SystemClockClient {
public:
    SimulatedSystemClockClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    [[nodiscard]] Subscription observeClockChanges(std::function<void()> observer) override;
    [[nodiscard]] Subscription observeTimeZoneChanges(std::function<void()> observer) override;

private:
    ObserverList<void()> clockObservers_;
    ObserverList<void()> zoneObservers_;
    // Last, so that they stop before the observers they call go.
    SimulatedStateObserver<std::uint64_t> clockChanges_;
    SimulatedStateObserver<std::uint64_t> zoneChanges_;
};

}  // namespace nimbrel
