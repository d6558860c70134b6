/*
 * Checks a URL strictly and splits off its scheme and host. parse() cuts the text from the outside
 * in: scheme, fragment, query, then authority, and what remains is the path. Each part is checked
 * against its own set of characters, and the first failure rejects the whole text. Nothing is
 * decoded or normalised, so percent escapes stay as written.
 */
#include "core/events/AbsoluteURL.h"

#include <algorithm>

namespace nimbrel {
namespace {

// Compares against ASCII ranges, so the result does not depend on the locale.
bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelimiter(char c) {
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

// Every character is unreserved, a sub-delimiter, one of `extra`, or part of a "%" and two hex digits.
bool consistsOf(std::string_view text, std::string_view extra) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: "a%41" passes, while "a%4" ends too early.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return false;
            }
            // Skips the two digits; the loop's own increment then moves past the last one.
            i += 2;
        } else if (!isUnreserved(c) && !isSubDelimiter(c) && extra.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool isScheme(std::string_view text) {
    return !text.empty() && isAlpha(text.front()) && std::all_of(text.begin(), text.end(), [](char c) {
        return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.';
    });
}

// [userinfo "@"] host [":" port]: the host, or nothing when the authority is malformed.
std::optional<std::string> hostOfAuthority(std::string_view authority) {
    // Splits at the first "@". A second one stays in the remainder and is rejected there, since
    // neither host nor port allows it.
    if (const auto at = authority.find('@'); at != std::string_view::npos) {
        if (!consistsOf(authority.substr(0, at), ":")) {
            return std::nullopt;
        }
        authority.remove_prefix(at + 1);
    }
    std::string_view host;
    std::string_view port;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = authority.substr(1, close - 1);
        const auto rest = authority.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) {
            return std::nullopt;
        }
        port = rest.empty() ? rest : rest.substr(1);
        // An IPv6 address or a future literal: hex digits, dots and colons, or "v" and a version.
        if (host.empty() || !std::all_of(host.begin(), host.end(),
                                         [](char c) { return isUnreserved(c) || isSubDelimiter(c) || c == ':'; })) {
            return std::nullopt;
        }
    } else {
        // Anything after the first colon counts as the port, so an IPv6 address without brackets
        // fails the digit check below.
        const auto colon = authority.find(':');
        host = authority.substr(0, colon);
        port = colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
        if (!consistsOf(host, "")) {
            return std::nullopt;
        }
    }
    // An empty port passes too, as in "host:".
    if (!std::all_of(port.begin(), port.end(), isDigit)) {
        return std::nullopt;
    }
    return std::string(host);
}

}  // namespace

std::optional<AbsoluteURL> AbsoluteURL::parse(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || !isScheme(text.substr(0, colon))) {
        return std::nullopt;
    }
    AbsoluteURL url{std::string(text), std::string(text.substr(0, colon)), std::nullopt};
    std::string_view rest = text.substr(colon + 1);

    // The fragment must go before the query is sought, because it may contain "?" itself:
    // "a:b#c?d" has no query.
    const auto hash = rest.find('#');
    if (hash != std::string_view::npos) {
        if (!consistsOf(rest.substr(hash + 1), ":@/?")) {
            return std::nullopt;
        }
        rest = rest.substr(0, hash);
    }
    // Removing the query before the authority is read keeps a "/" inside it from being taken for
    // the start of the path.
    const auto question = rest.find('?');
    if (question != std::string_view::npos) {
        if (!consistsOf(rest.substr(question + 1), ":@/?")) {
            return std::nullopt;
        }
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto pathStart = rest.find('/');
        url.host = hostOfAuthority(rest.substr(0, pathStart));
        if (!url.host) {
            return std::nullopt;
        }
        rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    }
    // An empty path is accepted, so "x:" parses as a URL without a host.
    if (!consistsOf(rest, ":@/")) {
        return std::nullopt;
    }
    return url;
}

}  // namespace nimbrel
