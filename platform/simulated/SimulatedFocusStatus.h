#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/concurrency/Executor.h"
#include "platform/FocusStatusClient.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The public Focus status as the simulated system describes it: the person's answer from its Focus
// section, and a Focus on whenever a mode is. Asked for permission, the simulated person allows it
// unless they have answered already. The system and the executor outlive this object.
class SimulatedFocusStatus final : public FocusStatusClient {
public:
    SimulatedFocusStatus(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    Authorization authorization() const override;
    std::optional<bool> isFocused() const override;
    void requestAuthorization(std::function<void()> answered) override;

private:
    SimulatedSystem& system_;
    std::shared_ptr<Executor> mainExecutor_;
};

}  // namespace nimbrel
