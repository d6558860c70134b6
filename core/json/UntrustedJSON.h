#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nimbrel {

// Deeper nesting than any document of ours holds; recursive readers of a parsed value stay well
// inside the stack at this depth.
inline constexpr std::size_t maximumUntrustedJSONNesting = 512;

// Parses bytes that may be damaged or hostile (read from disk or sent by another program). Nothing
// when they are not JSON as a whole (a NUL byte anywhere included) or nest arrays and objects deeper
// than maximumNesting; never throws a JSON error.
std::optional<nlohmann::json> parseUntrustedJSON(std::string_view bytes,
                                                 std::size_t maximumNesting = maximumUntrustedJSONNesting);

// Whether the value nests arrays and objects more than `limit` levels deep (a scalar has no level, an
// empty array one). Descends at most `limit` levels, so a caller's stack use is bounded by its limit.
bool nestsDeeperThan(const nlohmann::json& value, std::size_t limit);

}  // namespace nimbrel
