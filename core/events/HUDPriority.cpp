/*
 * Looks priorities up by number and reads and writes them as JSON integers. A JSON value that is
 * no integer raises a type error, an integer outside 0 to 4 an out-of-range error, and in both
 * cases the caller's priority keeps its old value.
 */
#include "core/events/HUDPriority.h"

#include <string>

#include <nlohmann/json.hpp>

namespace nimbrel {

std::optional<HUDPriority> hudPriorityFromRawValue(std::int64_t value) {
    for (const HUDPriority priority : allHUDPriorities) {
        if (rawValue(priority) == value) {
            return priority;
        }
    }
    return std::nullopt;
}

void to_json(nlohmann::json& json, const HUDPriority& priority) {
    json = rawValue(priority);
}

void from_json(const nlohmann::json& json, HUDPriority& priority) {
    if (!json.is_number_integer()) {
        throw nlohmann::json::type_error::create(302, "HUDPriority is an integer", &json);
    }
    // Unsigned numbers above 4 are turned down before the signed conversion, which could not hold
    // the largest of them.
    const auto found = json.is_number_unsigned() && json.get<std::uint64_t>() > 4
                           ? std::nullopt
                           : hudPriorityFromRawValue(json.get<std::int64_t>());
    if (!found) {
        throw nlohmann::json::out_of_range::create(
            401, "cannot initialize HUDPriority from invalid value " + json.dump(), &json);
    }
    priority = *found;
}

}  // namespace nimbrel
