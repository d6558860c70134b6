/*
 * Converts capability states to their raw texts and back, and uses the same texts for JSON.
 */
#include "core/events/CapabilityState.h"

#include "core/events/RawValueCoding.h"

namespace nimbrel {

std::string_view rawValue(CapabilityState state) {
    switch (state) {
    case CapabilityState::active:
        return "active";
    case CapabilityState::disabled:
        return "disabled";
    case CapabilityState::unsupported:
        return "unsupported";
    case CapabilityState::needsPermission:
        return "needsPermission";
    case CapabilityState::notImplemented:
        return "notImplemented";
    case CapabilityState::failed:
        return "failed";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, and gives an empty
    // view.
    return {};
}

std::optional<CapabilityState> capabilityStateFromRawValue(std::string_view text) {
    // The lookup is given allCapabilityStates, so a new state belongs there as well as in the
    // switch.
    return caseWithRawValue(allCapabilityStates, text);
}

void to_json(nlohmann::json& json, const CapabilityState& state) {
    rawValueToJson(json, state);
}

void from_json(const nlohmann::json& json, CapabilityState& state) {
    state = rawValueFromJson(json, allCapabilityStates, "CapabilityState");
}

}  // namespace nimbrel
