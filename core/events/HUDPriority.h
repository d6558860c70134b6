#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace nimbrel {

// How urgent an event is. Priorities compare by their raw value: `critical` is the greatest.
enum class HUDPriority : int {
    background = 0,
    low = 1,
    normal = 2,
    high = 3,
    critical = 4,
};

inline constexpr std::array<HUDPriority, 5> allHUDPriorities{
    HUDPriority::background, HUDPriority::low, HUDPriority::normal, HUDPriority::high, HUDPriority::critical,
};

constexpr int rawValue(HUDPriority priority) {
    return static_cast<int>(priority);
}
// A case for 0 to 4; nothing for any other value, negative ones included.
std::optional<HUDPriority> hudPriorityFromRawValue(std::int64_t value);

// JSON form: an integer holding the raw value.
void to_json(nlohmann::json& json, const HUDPriority& priority);
void from_json(const nlohmann::json& json, HUDPriority& priority);

}  // namespace nimbrel
