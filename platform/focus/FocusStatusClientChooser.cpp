/*
 * Picks the focus status client from the context's simulatedRun flag and pairs it with the name it
 * reports: a function for the desktop client, fixed text for the simulated one.
 */
#include "platform/focus/FocusStatusClientChooser.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QtGlobal>

#include "platform/ClientSet.h"
#include "platform/focus/DesktopFocusStatusClient.h"
#include "platform/simulated/SimulatedFocusStatus.h"

namespace nimbrel {

ClientChoice<FocusStatusClient> ClientChooser<FocusStatusClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        auto desktop = std::make_shared<DesktopFocusStatusClient>(
            context.buses.session,
            DesktopFocusStatusClient::bannerSettingOf(qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString()));
        // The function holds its own shared reference, so `desktop` can be moved from below, and
        // the backend's name is asked afresh at each call.
        std::function<std::string()> name = [desktop] { return desktop->backendName(); };
        return {std::move(desktop), std::move(name)};
    }
    return {std::make_shared<SimulatedFocusStatus>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
