#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/FocusStoreClient.h"

namespace nimbrel {

// The Focus store has no Linux form: its files are real, written from the simulated system's Focus
// under "SimulatedHome" in the application's folder.
template <>
struct ClientChooser<FocusStoreClient> {
    static constexpr std::string_view facility = "focus store";
    static ClientChoice<FocusStoreClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
