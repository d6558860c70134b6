#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace nimbrel {

// How ready a content source is.
enum class CapabilityState {
    // On and working; a detail may still name a limitation.
    active,
    // Switched off: not started, or stopped.
    disabled,
    // What the source needs is missing on this machine.
    unsupported,
    // The user has to grant access first.
    needsPermission,
    // The source does not provide this function.
    notImplemented,
    // On, but its observation could not be set up.
    failed,
};

inline constexpr std::array<CapabilityState, 6> allCapabilityStates{
    CapabilityState::active,          CapabilityState::disabled,       CapabilityState::unsupported,
    CapabilityState::needsPermission, CapabilityState::notImplemented, CapabilityState::failed,
};

// The raw text, equal to the case name.
std::string_view rawValue(CapabilityState state);
// Exactly one of the six raw texts, letter case mattering; nothing otherwise.
std::optional<CapabilityState> capabilityStateFromRawValue(std::string_view text);

// JSON form: a string holding the raw text.
void to_json(nlohmann::json& json, const CapabilityState& state);
void from_json(const nlohmann::json& json, CapabilityState& state);

}  // namespace nimbrel
