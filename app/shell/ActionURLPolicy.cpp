/*
 * Turns text into a meeting link or nothing: the text is trimmed and parsed, then the parsed URL
 * must pass the scheme, host and user-info checks.
 */
#include "app/shell/ActionURLPolicy.h"

#include "core/events/WhitespaceTrimming.h"

namespace nimbrel::ActionURLPolicy {
namespace {

bool isHTTPS(std::string_view scheme) {
    constexpr std::string_view https = "https";
    // Equal lengths keep `https[i]` in range in the loop below.
    if (scheme.size() != https.size()) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        const char c = scheme[i];
        // Folds ASCII letters without the locale: 'H' is 'A' + 7 and becomes 'a' + 7, 'h'.
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != https[i]) {
            return false;
        }
    }
    return true;
}

// A user name or password sits before an "@" in the authority, the part between "//" and the path,
// query or fragment.
bool carriesUserInfo(std::string_view url) {
    const auto start = url.find("//");
    if (start == std::string_view::npos) {
        return false;
    }
    auto authority = url.substr(start + 2);
    // Cutting here keeps an "@" in a path or query from counting: "//host/x@y" leaves "host".
    authority = authority.substr(0, authority.find_first_of("/?#"));
    return authority.find('@') != std::string_view::npos;
}

}  // namespace

std::optional<AbsoluteURL> meetingURL(std::string_view text) {
    const auto trimmed = trimmingWhitespace(text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    auto url = AbsoluteURL::parse(trimmed);
    if (!url || !isHTTPS(url->scheme) || !url->host || url->host->empty() || carriesUserInfo(url->text)) {
        return std::nullopt;
    }
    return url;
}

}  // namespace nimbrel::ActionURLPolicy
