#pragma once

#include <optional>
#include <string>
#include <string_view>

// The texts of a to-do as the island shows them.
namespace nimbrel::TaskText {

// The text without white space and line breaks at either end; none when nothing is left.
std::optional<std::string> nonEmpty(std::string_view text);

// The first of comma-separated tag names, trimmed; none when there is none.
std::optional<std::string> firstTag(std::string_view names);

}  // namespace nimbrel::TaskText
