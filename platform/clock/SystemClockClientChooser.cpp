/*
 * Picks the source of clock and time-zone changes: a simulated client in a simulated run, else a
 * timerfd client that watches the file the program's zone is read from.
 */
#include "platform/clock/SystemClockClientChooser.h"

#include <functional>
#include <memory>
#include <string>

#include "platform/ClientSet.h"
#include "platform/clock/ProgramTimeZone.h"
#include "platform/clock/TimerfdSystemClockClient.h"
#include "platform/simulated/SimulatedSystemClockClient.h"

namespace nimbrel {

ClientChoice<SystemClockClient> ClientChooser<SystemClockClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedSystemClockClient>(context.system, context.mainExecutor), "simulated"};
    }
    const std::filesystem::path zoneFile = programTimeZoneFile();
    // A file `TZ` names may be a private path: the report does not name it.
    const std::string watched = zoneFile == TimerfdSystemClockClient::localZoneFile ? "/etc/localtime"
                                                                                    : "the zone file TZ names";
    auto client = TimerfdSystemClockClient::create(zoneFile);
    // A function and not a fixed text, so that it tells whether clock sets are heard at the moment
    // it is asked. It holds its own copy of the client pointer, which leaves the original free to
    // be moved below.
    std::function<std::string()> name = [client, watched] {
        return client->hearsClockChanges() ? "timerfd and " + watched : watched + " (clock sets unheard)";
    };
    return {std::move(client), std::move(name)};
}

}  // namespace nimbrel
