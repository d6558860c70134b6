#pragma once

#include <functional>
#include <memory>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "platform/input/PointerClient.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The simulated person's pointer: its location is the simulated system's, read afresh at every call,
// and each change of it, made on any thread, is told on the main executor as a move (several changes
// within one turn of the main loop as one move to the newest location). The simulated pointer presses
// no buttons. The system must outlive this object; create and destroy it on the main thread.
class SimulatedPointerClient final : public PointerClient {
public:
    SimulatedPointerClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    Point location() const override;
    [[nodiscard]] Subscription observe(std::function<void(const PointerActivity&)> observer) override;

private:
    SimulatedSystem& system_;
    ObserverList<void(const PointerActivity&)> observers_;
    // Last, so that it stops before the observers it calls go.
    SimulatedStateObserver<SimulatedPointerState> pointer_;
};

}  // namespace nimbrel
