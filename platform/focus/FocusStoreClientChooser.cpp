#include "platform/focus/FocusStoreClientChooser.h"

#include <filesystem>
#include <memory>

#include "platform/ClientSet.h"
#include "platform/files/PrivateFolders.h"
#include "platform/simulated/SimulatedFocusStore.h"

namespace nimbrel {

ClientChoice<FocusStoreClient> ClientChooser<FocusStoreClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        return {nullptr, "unavailable"};
    }
    // The store's home is the program's own folder: made open to the user only, or closed where an earlier
    // version left it open to others (a link in its place is left as it is), before the store writes there.
    const std::filesystem::path home = context.stateDirectory / "SimulatedHome";
    context.fileWriter->post([home] {
        PrivateFolders::make(home);
        PrivateFolders::keepPrivate(home);
    });
    return {std::make_shared<SimulatedFocusStore>(context.system, context.mainExecutor, context.files, home,
                                                  context.fileWriter),
            "simulated"};
}

}  // namespace nimbrel
