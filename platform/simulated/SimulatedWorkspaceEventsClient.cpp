/*
 * Turns three sources into one stream of workspace events: the wakes of the sleep client, changes
 * of the frontmost application and changes of the session's active flag. Each source calls the
 * same observer list, to which observe() adds. The events carry no details, so an observer that
 * wants the application asks frontmostApplication(), which reads the state as it is by then.
 */
#include "platform/simulated/SimulatedWorkspaceEventsClient.h"

#include <utility>

namespace nimbrel {

// Members are built in the order the header declares them, so mainExecutor is copied for
// frontmost_ before sessionActive_ takes it by move. Declaring those two the other way round would
// hand frontmost_ an empty pointer.
SimulatedWorkspaceEventsClient::SimulatedWorkspaceEventsClient(SimulatedSystem& system,
                                                               std::shared_ptr<Executor> mainExecutor,
                                                               SleepWakeClient& sleepWake)
    : system_(system),
      wakes_(sleepWake.observeWakes([this] { observers_.notify(WorkspaceEvent::didWake); })),
      frontmost_(
          system, mainExecutor, SimulatedSection::applications,
          [](const SimulatedSystemState& state) { return state.applications.frontmost; },
          [this](const std::optional<std::string>&) { observers_.notify(WorkspaceEvent::applicationActivated); }),
      sessionActive_(
          system, std::move(mainExecutor), SimulatedSection::session,
          [](const SimulatedSystemState& state) { return state.session.active; },
          [this](bool active) {
              observers_.notify(active ? WorkspaceEvent::sessionDidBecomeActive
                                       : WorkspaceEvent::sessionDidResignActive);
          }) {}

std::optional<std::string> SimulatedWorkspaceEventsClient::frontmostApplication() const {
    return system_.state().applications.frontmost;
}

bool SimulatedWorkspaceEventsClient::sessionIsActive() const {
    return system_.state().session.active;
}

Subscription SimulatedWorkspaceEventsClient::observe(std::function<void(WorkspaceEvent)> observer) {
    return observers_.add(std::move(observer));
}

}  // namespace nimbrel
