#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/eds/CalendarStoreClient.h"

namespace nimbrel {

class EdsLibraries;

// The desktop's calendar store (Evolution Data Server) when its source registry answers on the session
// bus, the run is not simulated and the store's client libraries open, else the simulated system's.
template <>
struct ClientChooser<CalendarStoreClient> {
    static constexpr std::string_view facility = "calendar store";
    static ClientChoice<CalendarStoreClient> choose(ClientSet& clients);
    // The choice once the registry answers: the store's client when `libraries` (the installed ones) have
    // opened, else the simulated one, with a line of the log saying why.
    static ClientChoice<CalendarStoreClient> chooseOffered(ClientSet& clients, const EdsLibraries& libraries);
};

}  // namespace nimbrel
