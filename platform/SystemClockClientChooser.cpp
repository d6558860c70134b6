/*
 * Picks the clock client: the timerfd one when the run is not simulated and its creation succeeds,
 * otherwise the simulated one, so a failed creation still leaves the caller with a client.
 */
#include "platform/SystemClockClientChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/TimerfdSystemClockClient.h"
#include "platform/simulated/SimulatedSystemClockClient.h"

namespace nimbrel {

ClientChoice<SystemClockClient> ClientChooser<SystemClockClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        if (auto client = TimerfdSystemClockClient::create()) {
            return {std::move(client), "timerfd and /etc/localtime"};
        }
    }
    return {std::make_shared<SimulatedSystemClockClient>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
