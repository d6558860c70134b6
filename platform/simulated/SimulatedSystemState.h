#pragma once

#include "platform/simulated/SimulatedAppearanceState.h"
#include "platform/simulated/SimulatedApplicationsState.h"
#include "platform/simulated/SimulatedOperatingSystemState.h"
#include "platform/simulated/SimulatedPointerState.h"
#include "platform/simulated/SimulatedSessionState.h"
#include "platform/simulated/SimulatedUserState.h"

namespace nimbrel {

// The sections of the simulated system. Observers learn which sections a change touched. A new area
// of the system (audio, power, network, ...) is one more section: a state struct, a member below, a
// case here, a line in SimulatedSystem's change detection and its scenario keys in SimulatedStateKeys.
enum class SimulatedSection {
    applications,
    operatingSystem,
    appearance,
    pointer,
    session,
    user,
};

// Everything the simulated system knows, one member per section.
struct SimulatedSystemState {
    SimulatedApplicationsState applications;
    SimulatedOperatingSystemState operatingSystem;
    SimulatedAppearanceState appearance;
    SimulatedPointerState pointer;
    SimulatedSessionState session;
    SimulatedUserState user;

    bool operator==(const SimulatedSystemState&) const = default;
};

}  // namespace nimbrel
