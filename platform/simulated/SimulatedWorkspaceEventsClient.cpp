#include "platform/simulated/SimulatedWorkspaceEventsClient.h"

#include <utility>

namespace nimbrel {

SimulatedWorkspaceEventsClient::SimulatedWorkspaceEventsClient(SimulatedSystem& system,
                                                               std::shared_ptr<Executor> mainExecutor)
    : system_(system),
      toldSession_(system.state().session),
      frontmost_(
          system, mainExecutor, SimulatedSection::applications,
          [](const SimulatedSystemState& state) { return state.applications.frontmost; },
          [this](const std::optional<std::string>&) { observers_.notify(WorkspaceEvent::applicationActivated); }),
      session_(
          system, std::move(mainExecutor), SimulatedSection::session,
          [](const SimulatedSystemState& state) { return state.session; },
          [this](const SimulatedSessionState& session) { sessionChanged(session); }) {}

std::optional<std::string> SimulatedWorkspaceEventsClient::frontmostApplication() const {
    return system_.state().applications.frontmost;
}

bool SimulatedWorkspaceEventsClient::sessionIsActive() const {
    return system_.state().session.active;
}

Subscription SimulatedWorkspaceEventsClient::observe(std::function<void(WorkspaceEvent)> observer) {
    return observers_.add(std::move(observer));
}

void SimulatedWorkspaceEventsClient::sessionChanged(const SimulatedSessionState& session) {
    const SimulatedSessionState before = std::exchange(toldSession_, session);
    if (session.wakeCount > before.wakeCount) {
        observers_.notify(WorkspaceEvent::didWake);
    }
    if (session.active != before.active) {
        observers_.notify(session.active ? WorkspaceEvent::sessionDidBecomeActive
                                         : WorkspaceEvent::sessionDidResignActive);
    }
}

}  // namespace nimbrel
