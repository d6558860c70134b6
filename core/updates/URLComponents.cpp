/*
 * Splits a URL text into its parts by cutting pieces off a shrinking view. The characters are
 * checked first, then the fragment, query, scheme and authority are taken off in that order, and
 * what remains is the path. Nothing is decoded or normalized: percent escapes and letter case stay
 * as written.
 */
#include "core/updates/URLComponents.h"

#include <algorithm>
#include <cctype>

namespace nimbrel {

namespace {

bool isHexDigit(char c) {
    // The cast is needed because a negative `char` is outside what the <cctype> functions accept.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Printable ASCII without a space, every "%" starting a two-digit escape.
bool hasOnlyURLCharacters(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Bytes from 0x80 up are refused whether `char` is signed (below the space) or unsigned
        // (above "~").
        if (c <= ' ' || c > '~') return false;
        if (c == '%' && (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))) return false;
    }
    return true;
}

bool isScheme(std::string_view text) {
    return !text.empty() && std::isalpha(static_cast<unsigned char>(text.front())) != 0 &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
           });
}

// Splits `text` at the first `separator`: the part before it stays in `text`, the part after is returned.
std::optional<std::string> splitOff(std::string_view& text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    std::string after(text.substr(at + 1));
    text = text.substr(0, at);
    return after;
}

bool readAuthority(std::string_view authority, URLComponents& components) {
    // The last "@" ends the user info but the first ":" inside it starts the password: "u:p:q@h"
    // gives user "u", password "p:q" and host "h".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        std::string_view userInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
        components.password = splitOff(userInfo, ':');
        components.user = std::string(userInfo);
    }
    // A bracketed host holds colons of its own, so the search for the port starts at the "]":
    // "[::1]:80" gives host "[::1]", brackets kept, and port "80". A missing "]" refuses the URL.
    const std::size_t hostEnd = authority.starts_with('[') ? authority.find(']') : 0;
    if (hostEnd == std::string_view::npos) return false;
    if (const std::size_t colon = authority.find(':', hostEnd); colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (!std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return false;
        components.port = std::string(port);
        authority = authority.substr(0, colon);
    }
    components.host = std::string(authority);
    return true;
}

}  // namespace

std::optional<URLComponents> URLComponents::parse(std::string_view text) {
    if (!hasOnlyURLCharacters(text)) return std::nullopt;
    URLComponents components;
    // The fragment must go before the query, since it may hold a "?": "p#a?b" has the fragment
    // "a?b" and no query.
    components.fragment = splitOff(text, '#');
    components.query = splitOff(text, '?');
    // Only a colon before the first "/" ends a scheme, so "a/b:c" is all path. Without a slash
    // `find` gives npos, the largest value, and any colon counts; ":x" then fails for its empty
    // scheme.
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos && colon < text.find('/')) {
        if (!isScheme(text.substr(0, colon))) return std::nullopt;
        components.scheme = std::string(text.substr(0, colon));
        text = text.substr(colon + 1);
    }
    if (text.starts_with("//")) {
        text = text.substr(2);
        // An authority may run to the end of the text: "//h" leaves an empty path.
        const std::size_t pathStart = std::min(text.find('/'), text.size());
        if (!readAuthority(text.substr(0, pathStart), components)) return std::nullopt;
        text = text.substr(pathStart);
    }
    components.path = std::string(text);
    return components;
}

}  // namespace nimbrel
