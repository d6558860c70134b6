#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/eds/CalendarStoreClient.h"

namespace nimbrel {

// The desktop's calendar store (Evolution Data Server) on a desktop run, whether the desktop offers it or
// not: its client reads as unavailable while the store is missing and follows it until it comes. The
// simulated system's store in a simulated run.
template <>
struct ClientChooser<CalendarStoreClient> {
    static constexpr std::string_view facility = "calendar store";
    static ClientChoice<CalendarStoreClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
