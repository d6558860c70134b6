#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/focus/FocusStoreClient.h"

namespace nimbrel {

// The Focus store has no Linux form. A simulated run has the simulated system's: its files are real,
// written from the simulated system's Focus under "SimulatedHome" in the application's folder. A desktop
// run has none, and the Focus source follows the desktop's do-not-disturb alone.
template <>
struct ClientChooser<FocusStoreClient> {
    static constexpr std::string_view facility = "focus store";
    static ClientChoice<FocusStoreClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
