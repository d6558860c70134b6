#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// The parts of an absolute or relative URL text, each absent when the text does not have it ("h:" has
// an empty port, "p?" an empty query). Nothing when the text is not a URL: characters outside printable
// ASCII, a space, a bad percent escape, a bad scheme or a port that is not digits.
struct URLComponents {
    std::optional<std::string> scheme;
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::optional<std::string> host;
    std::optional<std::string> port;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    static std::optional<URLComponents> parse(std::string_view text);
};

}  // namespace nimbrel
