#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDBusConnection>

#include "core/concurrency/ObserverList.h"
#include "platform/power/SleepWakeClient.h"
#include "platform/workspace/LogindSessionBackend.h"
#include "platform/workspace/WorkspaceEventsClient.h"
#include "platform/workspace/X11WorkspaceBackend.h"

namespace nimbrel {

// The workspace of this desktop: the application in front and the desktop shown from the X server
// (none without X11), the session from the login manager, and the wakes of the program's one wake
// signal. Main thread only.
class DesktopWorkspaceEventsClient final : public WorkspaceEventsClient {
public:
    // `systemBus` is where the login manager is asked once it is settled; until then, and on a bus that is
    // not there, the session is active. Each wake of `sleepWake` is told as didWake; the subscription may
    // outlive it.
    DesktopWorkspaceEventsClient(std::shared_ptr<DesktopBus> systemBus, SleepWakeClient& sleepWake);

    // Whether the application in front and the desktop shown come from an X server.
    bool followsX11() const { return x11_ != nullptr; }

    std::optional<std::string> frontmostApplication() const override;
    bool sessionIsActive() const override;
    [[nodiscard]] Subscription observe(std::function<void(WorkspaceEvent)> observer) override;

private:
    ObserverList<void(WorkspaceEvent)> observers_;
    // After the observers they call.
    Subscription wakes_;
    std::unique_ptr<X11WorkspaceBackend> x11_;
    std::unique_ptr<LogindSessionBackend> session_;
};

}  // namespace nimbrel
