#pragma once

#include <optional>

namespace nimbrel {

// The state of one field of the system status: whether its source runs and what it could read.
enum class SystemSourcePhase {
    // The source is not running; no value.
    disabled,
    // The source has started and has no reading yet; no value.
    loading,
    // The value holds the current reading.
    ready,
    // The source runs but there is nothing to show (no Bluetooth audio device, no Focus active).
    empty,
    // The system does not let the source read this state.
    needsPermission,
    // This computer does not offer the state (for example no default audio output device).
    unavailable,
    // The source cannot read its state although it is allowed to.
    failed,
};

// One field of the system status: its phase and, where the phase has one, its value. Writers always
// write both together.
template <typename Value>
struct SystemSourceSnapshot {
    SystemSourcePhase phase = SystemSourcePhase::disabled;
    std::optional<Value> value{};

    // Equal phases, and values both absent or both present and equal by the value's own equality.
    bool operator==(const SystemSourceSnapshot&) const = default;
};

}  // namespace nimbrel
