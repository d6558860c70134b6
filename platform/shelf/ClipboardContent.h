#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nimbrel {

// What the history reads of one clipboard content: its type names, its plain text (UTF-8; none when it
// has none, when the types refuse it, or when it is longer than the monitor's cap) and the URLs of its
// "text/uri-list" (encoded, at most the monitor's cap).
struct ClipboardContent {
    std::set<std::string> typeNames;
    std::optional<std::string> text;
    std::vector<std::string> urls;
};

}  // namespace nimbrel
