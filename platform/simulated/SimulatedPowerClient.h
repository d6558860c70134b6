#pragma once

#include <functional>
#include <memory>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"
#include "platform/power/PowerClient.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The power of the simulated system. A change of its power section, made on any thread, reaches the
// change observers on the main executor once the reading differs from the one they were last told of.
// Its notifications are always available. The system
// must outlive this object; create and destroy it on the main thread.
class SimulatedPowerClient final : public PowerClient {
public:
    SimulatedPowerClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    PowerReading read() const override;
    bool isAvailable() const override { return true; }
    bool installChangeNotifications() override { return true; }
    [[nodiscard]] Subscription addChangeObserver(std::function<void(PowerReadingKind)> observer) override;

private:
    SimulatedSystem& system_;
    ObserverList<void(PowerReadingKind)> changeObservers_;
    // Last, so that it stops before the observers it calls go.
    SimulatedStateObserver<PowerReading> reading_;
};

}  // namespace nimbrel
