#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace nimbrel {

// The byte count of `text` decoded as standard base64 (padded to a multiple of four, no line breaks or
// other characters); nothing when it is not such base64.
std::optional<std::size_t> base64DecodedSize(std::string_view text);

}  // namespace nimbrel
