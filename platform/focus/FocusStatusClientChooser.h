#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/focus/FocusStatusClient.h"

namespace nimbrel {

// On a desktop run the desktop's do-not-disturb (the notification server's, else the desktop's own
// setting, followed as they come and go; "unavailable" while neither has it); on a simulated run the
// simulated system's public Focus status.
template <>
struct ClientChooser<FocusStatusClient> {
    static constexpr std::string_view facility = "focus status";
    static ClientChoice<FocusStatusClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
