#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "platform/power/SleepWakeClient.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"
#include "platform/workspace/WorkspaceEventsClient.h"

namespace nimbrel {

// The workspace of the simulated system: its frontmost application and its session, read afresh at
// every call. Changes, made on any thread, are told on the main executor: a new frontmost application
// as an activation and the session's turning active or inactive; each wake of `sleepWake` (the simulated
// one, in the program) is told as didWake. The simulated system has no spaces.
// The system must outlive this object; create and destroy it on the main thread.
class SimulatedWorkspaceEventsClient final : public WorkspaceEventsClient {
public:
    SimulatedWorkspaceEventsClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor,
                                   SleepWakeClient& sleepWake);

    std::optional<std::string> frontmostApplication() const override;
    bool sessionIsActive() const override;
    [[nodiscard]] Subscription observe(std::function<void(WorkspaceEvent)> observer) override;

private:
    SimulatedSystem& system_;
    ObserverList<void(WorkspaceEvent)> observers_;
    // Last, so that they stop before the observers they call go.
    Subscription wakes_;
    SimulatedStateObserver<std::optional<std::string>> frontmost_;
    SimulatedStateObserver<bool> sessionActive_;
};

}  // namespace nimbrel
