#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/system/SystemAudioOutput.h"
#include "core/system/SystemControlPhase.h"
#include "core/system/SystemWiFiPower.h"

namespace nimbrel {

// The audio output control as the System page shows it.
struct SystemAudioControlState {
    SystemControlPhase phase = SystemControlPhase::inactive();
    std::vector<SystemAudioOutput> outputs;
    std::optional<std::string> selectedID;
    SystemControlOperation operation = SystemControlOperation::idle();

    bool operator==(const SystemAudioControlState&) const = default;
};

// The Wi-Fi power control as the System page shows it.
struct SystemWiFiControlState {
    SystemControlPhase phase = SystemControlPhase::inactive();
    // Absent while the control holds no reading.
    std::optional<SystemWiFiPower> power;
    bool requiresAdministrator = false;
    bool canToggle = false;
    SystemControlOperation operation = SystemControlOperation::idle();

    bool operator==(const SystemWiFiControlState&) const = default;
};

// What a backend reports of its monitoring: the state may have changed (read again), the connection was
// interrupted and is expected back (read again, showing loading), or monitoring has ended for good.
enum class SystemControlBackendEvent { changed, interrupted, invalidated };

}  // namespace nimbrel
