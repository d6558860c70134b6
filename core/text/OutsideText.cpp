#include "core/text/OutsideText.h"

namespace nimbrel::OutsideText {

std::string bounded(std::string_view text) {
    std::size_t kept = 0;
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        // A code point starts at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(text[offset]) & 0xC0u) == 0x80u) continue;
        if (kept == maximumLength) return std::string(text.substr(0, offset));
        ++kept;
    }
    return std::string(text);
}

}  // namespace nimbrel::OutsideText
