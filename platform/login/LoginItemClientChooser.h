#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/login/LoginItemClient.h"

namespace nimbrel {

// The login item is the program's XDG autostart entry unless the run is simulated, whose login item
// lives in memory only. The entry is written through the context's files, which a desktop run must give
// (else std::logic_error).
template <>
struct ClientChooser<LoginItemClient> {
    static constexpr std::string_view facility = "login item";
    static ClientChoice<LoginItemClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
