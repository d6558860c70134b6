#include "platform/clock/SystemClockClientChooser.h"

#include <functional>
#include <memory>
#include <string>

#include "platform/ClientSet.h"
#include "platform/clock/TimerfdSystemClockClient.h"
#include "platform/simulated/SimulatedSystemClockClient.h"

namespace nimbrel {

ClientChoice<SystemClockClient> ClientChooser<SystemClockClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedSystemClockClient>(context.system, context.mainExecutor), "simulated"};
    }
    auto client = TimerfdSystemClockClient::create();
    std::function<std::string()> name = [client] {
        return client->hearsClockChanges() ? "timerfd and /etc/localtime" : "/etc/localtime (clock sets unheard)";
    };
    return {std::move(client), std::move(name)};
}

}  // namespace nimbrel
