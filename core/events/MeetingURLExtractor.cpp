/*
 * Picks the link to join for a calendar entry from its URL field, location and notes. extract
 * tries them in that order and stops at the first hit. The URL field may name any https host,
 * whereas links found in free text must belong to a listed meeting service. Free text is cut into
 * tokens at separators, and each token is trimmed, parsed and checked by meetingLink.
 */
#include "core/events/MeetingURLExtractor.h"

#include <array>
#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "core/events/AbsoluteURL.h"
#include "core/events/WhitespaceTrimming.h"

namespace nimbrel::MeetingURLExtractor {
namespace {

// Hosts of public video-meeting services; their subdomains count too.
constexpr std::array<std::string_view, 7> meetingHostSuffixes = {
    "zoom.us",   "meet.google.com", "teams.microsoft.com", "teams.live.com",
    "webex.com", "gotomeeting.com", "whereby.com",
};

// A parsed URL is ASCII, so ASCII case folding is its full Unicode lower-casing.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringASCIICase(std::string_view lhs, std::string_view rhs) {
    if (lhs.size() != rhs.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lhs.size(); ++i) {
        if (asciiLower(lhs[i]) != asciiLower(rhs[i])) {
            return false;
        }
    }
    return true;
}

// Besides parsing, this demands the https scheme in any letter case and a host that is not empty,
// so callers may dereference the host.
std::optional<AbsoluteURL> parsedHTTPS(std::string_view text) {
    auto url = AbsoluteURL::parse(text);
    if (!url || !equalsIgnoringASCIICase(url->scheme, "https") || !url->host || url->host->empty()) {
        return std::nullopt;
    }
    return url;
}

// The host is taken by value because it is lower-cased in place.
bool isMeetingHost(std::string host) {
    for (char& c : host) {
        c = asciiLower(c);
    }
    for (const auto suffix : meetingHostSuffixes) {
        // A longer host needs a dot right before the suffix, so a name that merely ends in the
        // letters "zoom.us" does not match. The size test comes first and keeps the index from
        // wrapping.
        if (host == suffix ||
            (host.size() > suffix.size() && host.ends_with(suffix) && host[host.size() - suffix.size() - 1] == '.')) {
            return true;
        }
    }
    return false;
}

bool isTokenSeparator(UChar32 c) {
    return u_isUWhiteSpace(c) || c == '<' || c == '>' || c == '(' || c == ')' || c == '"' || c == '\'';
}

// Removes sentence punctuation from both ends, such as the full stop after a link; a token of
// punctuation alone becomes empty.
std::string_view trimmingPunctuation(std::string_view token) {
    const auto first = token.find_first_not_of(".,;");
    if (first == std::string_view::npos) {
        return {};
    }
    return token.substr(first, token.find_last_not_of(".,;") - first + 1);
}

std::optional<std::string> meetingLink(std::string_view token) {
    token = trimmingPunctuation(token);
    // Only letters that lower-case to the ASCII ones of "https" are their capitals.
    if (token.size() < 8 || !equalsIgnoringASCIICase(token.substr(0, 8), "https://")) {
        return std::nullopt;
    }
    // Reached only by tokens that start like a link, which spares ordinary words the full parse.
    const auto url = parsedHTTPS(token);
    if (!url || !isMeetingHost(*url->host)) {
        return std::nullopt;
    }
    return url->text;
}

}  // namespace

std::optional<std::string> validatedHTTPS(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    const auto trimmed = trimmingWhitespace(*text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    if (const auto url = parsedHTTPS(trimmed)) {
        return url->text;
    }
    return std::nullopt;
}

std::optional<std::string> firstMeetingURL(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text->data());
    const std::size_t length = text->size();
    std::size_t tokenStart = 0;
    std::size_t index = 0;
    while (index < length) {
        std::size_t next = index;
        UChar32 c = 0;
        // Decoding moves forward by at least one byte, and malformed bytes give a negative value,
        // so they stay in the token and never split it.
        U8_NEXT(bytes, next, length, c);
        if (c >= 0 && isTokenSeparator(c)) {
            if (auto link = meetingLink(text->substr(tokenStart, index - tokenStart))) {
                return link;
            }
            // The next token starts after the whole separator, which may take several bytes.
            tokenStart = next;
        }
        index = next;
    }
    // The last token has no separator behind it and is checked here; for empty text it is empty
    // and yields nothing.
    return meetingLink(text->substr(tokenStart));
}

std::optional<std::string> extract(std::optional<std::string_view> urlString, std::optional<std::string_view> location,
                                   std::optional<std::string_view> notes) {
    // A URL field that is absent, blank or not https does not end the search; location and notes
    // still get their turn.
    if (auto link = validatedHTTPS(urlString)) {
        return link;
    }
    if (auto link = firstMeetingURL(location)) {
        return link;
    }
    return firstMeetingURL(notes);
}

}  // namespace nimbrel::MeetingURLExtractor
