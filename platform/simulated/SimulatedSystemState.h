#pragma once

#include "platform/simulated/SimulatedAppearanceState.h"
#include "platform/simulated/SimulatedApplicationsState.h"
#include "platform/simulated/SimulatedAudioState.h"
#include "platform/simulated/SimulatedBluetoothState.h"
#include "platform/simulated/SimulatedCalendarState.h"
#include "platform/simulated/SimulatedDisplaysState.h"
#include "platform/simulated/SimulatedFocusState.h"
#include "platform/simulated/SimulatedNetworkState.h"
#include "platform/simulated/SimulatedNotificationsState.h"
#include "platform/simulated/SimulatedOperatingSystemState.h"
#include "platform/simulated/SimulatedPlayersState.h"
#include "platform/simulated/SimulatedPointerState.h"
#include "platform/simulated/SimulatedPowerState.h"
#include "platform/simulated/SimulatedSessionState.h"
#include "platform/simulated/SimulatedSoundsState.h"
#include "platform/simulated/SimulatedToDoState.h"
#include "platform/simulated/SimulatedUserState.h"

namespace nimbrel {

// The sections of the simulated system. Observers learn which sections a change touched. A new area
// of the system (power, network, ...) is one more section: a state struct, a member below, a
// case here, a line in SimulatedSystem's change detection and its scenario keys in SimulatedStateKeys.
enum class SimulatedSection {
    applications,
    operatingSystem,
    appearance,
    displays,
    audio,
    pointer,
    session,
    user,
    players,
    focus,
    power,
    network,
    sounds,
    calendar,
    toDoApplication,
    notifications,
    bluetooth,
};

// Everything the simulated system knows, one member per section.
struct SimulatedSystemState {
    SimulatedApplicationsState applications;
    SimulatedOperatingSystemState operatingSystem;
    SimulatedAppearanceState appearance;
    SimulatedDisplaysState displays;
    SimulatedAudioState audio;
    SimulatedPointerState pointer;
    SimulatedSessionState session;
    SimulatedUserState user;
    SimulatedPlayersState players;
    SimulatedFocusState focus;
    SimulatedPowerState power;
    SimulatedNetworkState network;
    SimulatedSoundsState sounds;
    SimulatedCalendarState calendar;
    SimulatedToDoState toDoApplication;
    SimulatedNotificationsState notifications;
    SimulatedBluetoothState bluetooth;

    bool operator==(const SimulatedSystemState&) const = default;
};

}  // namespace nimbrel
