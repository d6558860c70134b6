#pragma once

#include <string_view>

namespace nimbrel {

// The host of the maker's release service: it serves the release manifest and the update feed.
inline constexpr std::string_view updateServiceHost = "releases.nimbrel.app";

}  // namespace nimbrel
