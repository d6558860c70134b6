#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "platform/WorkspaceEventsClient.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The workspace of the simulated system: its frontmost application and its session, read afresh at
// every call. Changes, made on any thread, are told on the main executor: a new frontmost application
// as an activation, the session's turning active or inactive, and a wake for each rise of the wake
// count (several wakes within one turn of the main loop as one). The simulated system has no spaces.
// The system must outlive this object; create and destroy it on the main thread.
class SimulatedWorkspaceEventsClient final : public WorkspaceEventsClient {
public:
    SimulatedWorkspaceEventsClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    std::optional<std::string> frontmostApplication() const override;
    bool sessionIsActive() const override;
    [[nodiscard]] Subscription observe(std::function<void(WorkspaceEvent)> observer) override;

private:
    void sessionChanged(const SimulatedSessionState& session);

    SimulatedSystem& system_;
    ObserverList<void(WorkspaceEvent)> observers_;
    SimulatedSessionState toldSession_;
    // Last, so that they stop before the observers they call go.
    SimulatedStateObserver<std::optional<std::string>> frontmost_;
    SimulatedStateObserver<SimulatedSessionState> session_;
};

}  // namespace nimbrel
