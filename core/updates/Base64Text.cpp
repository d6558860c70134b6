/*
 * Works out the decoded length from the text's size and its trailing "=" alone, without decoding:
 * "TQ==" gives 4 / 4 * 3 - 2 = 1, and an empty text gives 0.
 */
#include "core/updates/Base64Text.h"

#include <algorithm>

namespace nimbrel {

std::optional<std::size_t> base64DecodedSize(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    const std::string_view data = text.substr(0, text.size() - padding);
    // At most two "=" were cut off, so "A===" still holds one here and is refused.
    const bool inAlphabet = std::all_of(data.begin(), data.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    });
    if (!inAlphabet) return std::nullopt;
    return text.size() / 4 * 3 - padding;
}

}  // namespace nimbrel
