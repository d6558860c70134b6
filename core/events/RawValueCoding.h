#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/text/CanonicalText.h"

namespace nimbrel {

// Shared machinery of the enumerations whose cases carry a text raw value. Each such enumeration
// offers `rawValue(Enum)` (found by argument-dependent lookup) and a list of all its cases.

// The case whose raw text equals `text`, letter case mattering; nothing when no case matches.
template <typename Enum, std::size_t N>
std::optional<Enum> caseWithRawValue(const std::array<Enum, N>& cases, std::string_view text) {
    for (const Enum candidate : cases) {
        if (canonicallyEqual(rawValue(candidate), text)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// JSON form: a string holding the raw text.
template <typename Enum>
void rawValueToJson(nlohmann::json& json, Enum value) {
    json = std::string(rawValue(value));
}

// Throws nlohmann::json::type_error for a non-string and nlohmann::json::out_of_range for a text that
// names no case.
template <typename Enum, std::size_t N>
Enum rawValueFromJson(const nlohmann::json& json, const std::array<Enum, N>& cases, std::string_view typeName) {
    if (!json.is_string()) {
        throw nlohmann::json::type_error::create(302, std::string(typeName) + " is a string", &json);
    }
    const auto& text = json.get_ref<const std::string&>();
    if (const auto found = caseWithRawValue(cases, text)) {
        return *found;
    }
    throw nlohmann::json::out_of_range::create(
        401, "cannot initialize " + std::string(typeName) + " from invalid value \"" + text + "\"", &json);
}

}  // namespace nimbrel
