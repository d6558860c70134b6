/*
 * Merges events from the X11 backend, the login session and the wake signal into one observer
 * list, and answers each state query from the half that holds it.
 */
#include "platform/workspace/DesktopWorkspaceEventsClient.h"

#include <utility>

namespace nimbrel {

DesktopWorkspaceEventsClient::DesktopWorkspaceEventsClient(std::shared_ptr<DesktopBus> systemBus,
                                                           SleepWakeClient& sleepWake)
    : wakes_(sleepWake.observeWakes([this] { observers_.notify(WorkspaceEvent::didWake); })) {
    const auto tell = [this](WorkspaceEvent event) { observers_.notify(event); };
    x11_ = X11WorkspaceBackend::create(tell);
    session_ = std::make_unique<LogindSessionBackend>(std::move(systemBus), tell);
}

std::optional<std::string> DesktopWorkspaceEventsClient::frontmostApplication() const {
    // Without an X11 backend this gives the same empty answer as when no application is in front.
    return x11_ ? x11_->frontmostApplication() : std::nullopt;
}

bool DesktopWorkspaceEventsClient::sessionIsActive() const {
    return session_->sessionIsActive();
}

Subscription DesktopWorkspaceEventsClient::observe(std::function<void(WorkspaceEvent)> observer) {
    return observers_.add(std::move(observer));
}

}  // namespace nimbrel
