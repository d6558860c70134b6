/*
 * Recognises a web link by checks in turn: no white space anywhere, an absolute URL with a
 * non-empty host, and the scheme http or https. The white space test covers the whole text, so a
 * sentence that merely contains a link is refused.
 */
#include "core/shelf/ClipboardLinkPolicy.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "core/events/AbsoluteURL.h"

namespace nimbrel::ClipboardLinkPolicy {
namespace {

bool containsWhitespace(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t offset = 0; offset < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, offset, length, c);
        // U8_NEXT yields a negative value for malformed UTF-8 and moves past it, so such bytes do
        // not count as white space.
        if (c >= 0 && u_isUWhiteSpace(c) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> webURL(std::string_view text) {
    if (containsWhitespace(text)) {
        return std::nullopt;
    }
    const auto url = AbsoluteURL::parse(text);
    if (!url || !url->host || url->host->empty()) {
        return std::nullopt;
    }
    std::string scheme = url->scheme;
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "https" && scheme != "http") {
        return std::nullopt;
    }
    return url->text;
}

}  // namespace nimbrel::ClipboardLinkPolicy
