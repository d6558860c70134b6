#pragma once

#include <nlohmann/json_fwd.hpp>

namespace nimbrel {

// How private an event's content is.
enum class DataSensitivity {
    publicState,
    personalMetadata,
    highlySensitive,
};

// JSON form: an object with exactly one member named after the case, whose value is an empty object,
// e.g. {"publicState": {}}. Decoding ignores members with other names and fails with a type error
// reading "Invalid number of keys found, expected one." unless exactly one case is named.
void to_json(nlohmann::json& json, const DataSensitivity& sensitivity);
void from_json(const nlohmann::json& json, DataSensitivity& sensitivity);

}  // namespace nimbrel
