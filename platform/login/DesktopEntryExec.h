#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace nimbrel {

// The value of a desktop entry's "Exec" key that runs `executable` with no arguments: the path quoted
// when it holds a character the key reserves (inside the quotes '"', '`', '$' and '\' take a
// backslash), '%' doubled, and then written as an entry's string value (a backslash doubled, a line
// break, tab or carriage return as "\n", "\t", "\r"). Nothing for a path that no entry can carry: one
// that is not absolute, not UTF-8, or holds another control character.
std::optional<std::string> desktopEntryExecValue(const std::filesystem::path& executable);

}  // namespace nimbrel
