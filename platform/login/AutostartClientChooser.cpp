/*
 * Decides where the login entry is kept: in memory for a simulated run, otherwise as a desktop
 * file in the user's autostart folder.
 */
#include "platform/login/AutostartClientChooser.h"

#include <memory>
#include <stdexcept>

#include "platform/ClientSet.h"
#include "platform/files/UserFolders.h"
#include "platform/login/XdgAutostartClient.h"
#include "platform/simulated/SimulatedAutostartClient.h"

namespace nimbrel {

ClientChoice<AutostartClient> ClientChooser<AutostartClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    // Tested before the files are, so a simulated run needs none and leaves the user's real entry
    // alone.
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedAutostartClient>(), "simulated"};
    }
    if (!context.files) {
        throw std::logic_error("a desktop run's autostart entry is written through the program's files");
    }
    return {std::make_shared<XdgAutostartClient>(context.files, UserFolders::autostart() / "com.nimbrel.app.desktop",
                                                 "Nimbrel"),
            XdgAutostartClient::name};
}

}  // namespace nimbrel
