/*
 * Decides from the context of the ClientSet whether login start is real or simulated, and returns
 * the client together with its backend name.
 */
#include "platform/login/LoginItemClientChooser.h"

#include <memory>
#include <stdexcept>

#include "platform/ClientSet.h"
#include "platform/files/UserFolders.h"
#include "platform/login/XdgAutostartLoginItemClient.h"
#include "platform/simulated/SimulatedLoginItemClient.h"

namespace nimbrel {

ClientChoice<LoginItemClient> ClientChooser<LoginItemClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedLoginItemClient>(), "simulated"};
    }
    // Checked here since the client keeps the pointer and uses it without a check when it first
    // reads or writes the entry.
    if (!context.files) {
        throw std::logic_error("a desktop run's login item is written through the program's files");
    }
    return {std::make_shared<XdgAutostartLoginItemClient>(
                context.files, UserFolders::autostart() / "com.nimbrel.app.desktop", "Nimbrel"),
            XdgAutostartLoginItemClient::name};
}

}  // namespace nimbrel
