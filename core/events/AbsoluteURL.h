#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// An absolute URL read by the generic syntax of URIs: scheme ":" then either "//" authority and a
// path, or a path alone; then an optional "?" query and "#" fragment. Only characters that the syntax
// allows are accepted (percent-encoded where needed), so a parsed URL is always ASCII.
struct AbsoluteURL {
    // The whole URL as written.
    std::string text;
    // The scheme as written, letter case kept.
    std::string scheme;
    // The host as written, without the brackets of an IP literal; absent without an authority.
    std::optional<std::string> host;

    // Nothing when `text` is not an absolute URL.
    static std::optional<AbsoluteURL> parse(std::string_view text);
};

}  // namespace nimbrel
