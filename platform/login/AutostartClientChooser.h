#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/login/AutostartClient.h"

namespace nimbrel {

// The autostart entry is the program's XDG autostart entry unless the run is simulated, whose autostart entry
// lives in memory only. The entry is written through the context's files, which a desktop run must give
// (else std::logic_error).
template <>
struct ClientChooser<AutostartClient> {
    static constexpr std::string_view facility = "autostart";
    static ClientChoice<AutostartClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
