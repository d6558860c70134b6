#pragma once

#include <string_view>

namespace nimbrel {

// The UTF-8 text without the Unicode white space and line breaks (spaces, tabs, newlines, no-break
// spaces and the like) at either end, code point by code point. Malformed bytes are not white space.
std::string_view trimmingWhitespace(std::string_view text);

// The UTF-8 text without the spaces (Unicode space separators) and tabs at either end; line breaks stay.
std::string_view trimmingSpaces(std::string_view text);

}  // namespace nimbrel
