#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace nimbrel {

// A version text read as its numbered parts: one to four pieces of ASCII digits joined by ".", each a
// signed 64-bit number, at most 64 characters in all ("007" reads as 7). Nothing for any other text
// ("", "1..2", "1.2.", "1.2.3.4.5", "1.2b", "-1").
std::optional<std::vector<std::int64_t>> versionParts(std::string_view text);

// Compares part by part to the length of the longer list, a missing part counting as 0: 1.2 equals
// 1.2.0, 1.10 is newer than 1.9, 2 is newer than 1.99.99.
std::strong_ordering compareVersions(const std::vector<std::int64_t>& left, const std::vector<std::int64_t>& right);

}  // namespace nimbrel
