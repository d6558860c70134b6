#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/eds/CalendarStoreClient.h"

namespace nimbrel {

// The desktop's calendar store (Evolution Data Server) when its source registry answers on the session
// bus and the run is not simulated, else the simulated system's.
template <>
struct ClientChooser<CalendarStoreClient> {
    static constexpr std::string_view facility = "calendar store";
    static ClientChoice<CalendarStoreClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
