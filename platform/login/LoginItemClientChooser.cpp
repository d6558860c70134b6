#include "platform/login/LoginItemClientChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/UserFolders.h"
#include "platform/login/XdgAutostartLoginItemClient.h"
#include "platform/simulated/SimulatedLoginItemClient.h"

namespace nimbrel {

ClientChoice<LoginItemClient> ClientChooser<LoginItemClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun || !context.files) {
        return {std::make_shared<SimulatedLoginItemClient>(), "simulated"};
    }
    return {std::make_shared<XdgAutostartLoginItemClient>(
                context.files, UserFolders::autostart() / "com.nimbrel.app.desktop", "Nimbrel"),
            XdgAutostartLoginItemClient::name};
}

}  // namespace nimbrel
