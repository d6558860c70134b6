#include "platform/eds/CalendarStoreClientChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/simulated/SimulatedCalendarStoreClient.h"

namespace nimbrel {

// The desktop's store has no client of ours yet: every run reads the simulated system's.
ClientChoice<CalendarStoreClient> ClientChooser<CalendarStoreClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    return {std::make_shared<SimulatedCalendarStoreClient>(context.system, context.mainExecutor, *context.timeSource),
            "simulated"};
}

}  // namespace nimbrel
