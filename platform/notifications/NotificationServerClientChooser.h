#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/notifications/NotificationServerClient.h"

namespace nimbrel {

// The desktop's notification server on the session bus when it runs there or the bus can start it and
// the run is not simulated; the simulated system's otherwise.
template <>
struct ClientChooser<NotificationServerClient> {
    static constexpr std::string_view facility = "notifications";
    static ClientChoice<NotificationServerClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
