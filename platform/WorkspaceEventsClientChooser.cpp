/*
 * Picks the source of workspace events, the desktop's on a real X11 run and the simulated one
 * otherwise, and hands either the sleep and wake client obtained from the set.
 */
#include "platform/WorkspaceEventsClientChooser.h"

#include <memory>

#include <QDBusConnection>
#include <QGuiApplication>

#include "platform/ClientSet.h"
#include "platform/DesktopWorkspaceEventsClient.h"
#include "platform/SleepWakeClientChooser.h"
#include "platform/simulated/SimulatedWorkspaceEventsClient.h"

namespace nimbrel {

ClientChoice<WorkspaceEventsClient> ClientChooser<WorkspaceEventsClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    SleepWakeClient& sleepWake = *clients.obtain<SleepWakeClient>();
    // On any Qt platform but "xcb", such as "offscreen", even a run that is not simulated gets the
    // simulated client.
    if (!context.simulatedRun && QGuiApplication::platformName() == QLatin1String("xcb")) {
        return {std::make_shared<DesktopWorkspaceEventsClient>(QDBusConnection::systemBus(), sleepWake),
                "X11 and logind"};
    }
    return {std::make_shared<SimulatedWorkspaceEventsClient>(context.system, context.mainExecutor, sleepWake),
            "simulated"};
}

}  // namespace nimbrel
