/*
 * Writes and reads a sensitivity as a JSON object keyed by case name, with one name table serving
 * both directions.
 */
#include "core/events/DataSensitivity.h"

#include <array>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace nimbrel {
namespace {

constexpr std::array<std::pair<DataSensitivity, std::string_view>, 3> caseNames{{
    {DataSensitivity::publicState, "publicState"},
    {DataSensitivity::personalMetadata, "personalMetadata"},
    {DataSensitivity::highlySensitive, "highlySensitive"},
}};

}  // namespace

void to_json(nlohmann::json& json, const DataSensitivity& sensitivity) {
    // A value outside the table matches nothing and leaves json as it was.
    for (const auto& [candidate, name] : caseNames) {
        if (candidate == sensitivity) {
            json = nlohmann::json::object({{std::string(name), nlohmann::json::object()}});
            return;
        }
    }
}

void from_json(const nlohmann::json& json, DataSensitivity& sensitivity) {
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(302, "DataSensitivity is an object", &json);
    }
    const std::pair<DataSensitivity, std::string_view>* named = nullptr;
    for (const auto& candidate : caseNames) {
        if (json.contains(candidate.second)) {
            // A second known name clears the first, so {"publicState": {}, "highlySensitive": {}}
            // fails with the same error as an object naming no case.
            if (named != nullptr) {
                named = nullptr;
                break;
            }
            named = &candidate;
        }
    }
    if (named == nullptr) {
        throw nlohmann::json::type_error::create(302, "Invalid number of keys found, expected one.", &json);
    }
    // Only the type is checked: {"publicState": null} fails, while {"publicState": {"a": 1}} is
    // accepted.
    if (!json.at(std::string(named->second)).is_object()) {
        throw nlohmann::json::type_error::create(302, "the member of a DataSensitivity is an object", &json);
    }
    // Assigned after every check, so a throw leaves the caller's value unchanged.
    sensitivity = named->first;
}

}  // namespace nimbrel
