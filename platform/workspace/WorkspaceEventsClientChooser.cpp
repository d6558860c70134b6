/*
 * Picks the source of workspace events for a run, and a name for it. The simulated name is fixed,
 * while the desktop one is a function that gives the name afresh at each call.
 */
#include "platform/workspace/WorkspaceEventsClientChooser.h"

#include <functional>
#include <memory>
#include <string>

#include "platform/ClientSet.h"
#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/power/SleepWakeClientChooser.h"
#include "platform/simulated/SimulatedWorkspaceEventsClient.h"
#include "platform/workspace/DesktopWorkspaceEventsClient.h"
#include "platform/workspace/LogindSessionBackend.h"

namespace nimbrel {

ClientChoice<WorkspaceEventsClient> ClientChooser<WorkspaceEventsClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    SleepWakeClient& sleepWake = *clients.obtain<SleepWakeClient>();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedWorkspaceEventsClient>(context.system, context.mainExecutor, sleepWake),
                "simulated"};
    }
    const std::shared_ptr<DesktopBus>& systemBus = context.buses.system;
    auto desktop = std::make_shared<DesktopWorkspaceEventsClient>(systemBus, sleepWake);
    auto loginManager = std::make_shared<DBusNameOwnerWatch>(systemBus, QLatin1String(LogindSessionBackend::service),
                                                             DBusNameOwnerWatch::Startable::counted);
    // Whether X11 is followed is settled when the desktop client is constructed, so it is read
    // once, before that pointer is moved away below. The login manager can come and go, so the
    // lambda shares ownership of the watch and asks it each time.
    std::function<std::string()> name = [x11 = desktop->followsX11(), loginManager] {
        if (x11) return loginManager->isPresent() ? "X11 and logind" : "X11";
        return loginManager->isPresent() ? "logind" : "unavailable";
    };
    return {std::move(desktop), std::move(name)};
}

}  // namespace nimbrel
