/*
 * Trims both ends of UTF-8 text with one shared scan that takes the set of characters to drop as a
 * predicate. The result is a view into the caller's text, so it must not outlive it.
 */
#include "core/events/WhitespaceTrimming.h"

#include <cstddef>
#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace nimbrel {

namespace {

bool isSpaceOrTab(UChar32 c) {
    // Tab is named separately because Unicode classes it as a control character, like the line
    // breaks that must stay.
    return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR;
}

template <typename Trimmed>
std::string_view trimming(std::string_view text, Trimmed trimmed) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t length = text.size();
    std::size_t begin = 0;
    while (begin < length) {
        std::size_t next = begin;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        // U8_NEXT gives a negative value for malformed bytes, which ends the trim.
        if (c < 0 || !trimmed(c)) {
            break;
        }
        begin = next;
    }
    std::size_t end = length;
    while (end > begin) {
        // Back over at most three continuation bytes to the start of the last code point.
        std::size_t start = end - 1;
        while (start > begin && end - start < 4 && (bytes[start] & 0xC0) == 0x80) {
            --start;
        }
        std::size_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        // The decoded character must end exactly at `end`: for a space followed by a stray 0x80,
        // decoding stops one byte short, so both stay.
        if (next != end || c < 0 || !trimmed(c)) {
            break;
        }
        end = start;
    }
    return text.substr(begin, end - begin);
}

}  // namespace

std::string_view trimmingWhitespace(std::string_view text) {
    return trimming(text, [](UChar32 c) { return u_isUWhiteSpace(c) != 0; });
}

std::string_view trimmingSpaces(std::string_view text) {
    return trimming(text, isSpaceOrTab);
}

}  // namespace nimbrel
