#pragma once

#include <functional>
#include <memory>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"
#include "platform/screens/DisplayNotchClient.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The displays' camera housings as the simulated system describes them, read afresh on every call. A
// change of the simulated system's displays, made on any thread, is taken to the main executor; there
// the observers are called when the housings differ from those they were last told of. The system must
// outlive this object; create and destroy it on the main thread.
class SimulatedDisplayNotches final : public DisplayNotchClient {
public:
    SimulatedDisplayNotches(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    std::optional<DisplayNotch> notch(const std::string& screenName, std::size_t screenIndex) const override;
    [[nodiscard]] Subscription addNotchObserver(std::function<void()> handler) override;

private:
    SimulatedSystem& system_;
    ObserverList<void()> handlers_;
    // Last, so that it stops before the handlers it calls go.
    SimulatedStateObserver<SimulatedDisplaysState> displays_;
};

}  // namespace nimbrel
