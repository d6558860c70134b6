#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "platform/focus/FocusStatusClient.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The public Focus status as the simulated system describes it: the person's answer from its Focus
// section, and a Focus on whenever a mode is. Asked for permission, the simulated person allows it
// unless they have answered already. A change of either, made on any thread, reaches the observers on
// the main executor. The system and the executor outlive this object; create and destroy it on the main
// thread.
class SimulatedFocusStatus final : public FocusStatusClient {
public:
    SimulatedFocusStatus(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    Authorization authorization() const override;
    std::optional<bool> isFocused() const override;
    // Always the one simulated system.
    std::uint64_t valueOrigin() const override { return 0; }
    void requestAuthorization(std::function<void()> answered) override;
    [[nodiscard]] Subscription addChangeObserver(std::function<void()> handler) override;

private:
    using Status = std::pair<Authorization, std::optional<bool>>;
    static Status statusOf(const SimulatedSystemState& state);

    SimulatedSystem& system_;
    std::shared_ptr<Executor> mainExecutor_;
    ObserverList<void()> observers_;
    // Last, so that it stops before the observers it calls go.
    SimulatedStateObserver<Status> statusObserver_;
};

}  // namespace nimbrel
