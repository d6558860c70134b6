/*
 * Picks who describes scroll devices; the choice may hold a null client, so its user must cope
 * without one.
 */
#include "platform/input/ScrollDeviceClientChooser.h"

#include <memory>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/input/X11ScrollDeviceClient.h"

namespace nimbrel {

ClientChoice<ScrollDeviceClient> ClientChooser<ScrollDeviceClient>::choose(ClientSet& clients) {
    if (!clients.context().simulatedRun) {
        if (std::shared_ptr<ScrollDeviceClient> client = X11ScrollDeviceClient::create()) {
            return {std::move(client), "X11"};
        }
    }
    // Reached in a simulated run and when the X11 client could not be made.
    return {nullptr, "none"};
}

}  // namespace nimbrel
