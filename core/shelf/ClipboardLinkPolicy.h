#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// Recognises web links among copied texts. Pure functions.
namespace ClipboardLinkPolicy {

// The text itself when it is an absolute http or https URL (scheme in any letter case) with a non-empty
// host and no white space anywhere; none otherwise.
std::optional<std::string> webURL(std::string_view text);

}  // namespace ClipboardLinkPolicy

}  // namespace nimbrel
