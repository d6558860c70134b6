#include "core/events/WhitespaceTrimming.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace nimbrel {

std::string_view trimmingWhitespace(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        begin = next;
    }
    int32_t end = length;
    while (end > begin) {
        // Back over at most three continuation bytes to the start of the last code point.
        int32_t start = end - 1;
        while (start > begin && end - start < 4 && (bytes[start] & 0xC0) == 0x80) {
            --start;
        }
        int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (next != end || c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        end = start;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

}  // namespace nimbrel
