/*
 * Compares and hashes UTF-8 texts by their canonical decomposition, so that composed and
 * decomposed spellings of a character count as one. Equality tries the raw bytes first and
 * decomposes only when they differ and at least one side is not ASCII. The hash goes through the
 * same decomposition, which keeps it in step with equality for unordered containers.
 */
#include "core/text/CanonicalText.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace nimbrel {
namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isWellFormedUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t offset = 0;
    while (offset < length) {
        UChar32 codePoint = 0;
        // Advances `offset` past the sequence it reads and sets a negative code point when that
        // sequence is ill-formed.
        U8_NEXT(bytes, offset, length, codePoint);
        if (codePoint < 0) {
            return false;
        }
    }
    return true;
}

// The canonical decomposition (NFD) of well-formed UTF-8 text; nothing when the text is not
// well-formed, so that malformed bytes are never folded into replacement characters.
std::optional<std::string> decomposed(std::string_view text) {
    if (isAscii(text)) {
        return std::string(text);
    }
    // The size test must come first, as the check and ICU count in 32-bit integers.
    if (text.size() > static_cast<std::size_t>(INT32_MAX) || !isWellFormedUtf8(text)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    const auto source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    const icu::UnicodeString normalised = nfd->normalize(source, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string result;
    normalised.toUTF8String(result);
    return result;
}

}  // namespace

bool canonicallyEqual(std::string_view lhs, std::string_view rhs) {
    if (lhs == rhs) {
        return true;
    }
    // Both sides must be ASCII: the Kelvin sign U+212A decomposes to a plain "K", so a mixed pair
    // can still be equal.
    if (isAscii(lhs) && isAscii(rhs)) {
        return false;
    }
    const auto left = decomposed(lhs);
    const auto right = decomposed(rhs);
    return left && right && *left == *right;
}

bool canonicallyEqualOptional(const std::optional<std::string>& lhs, const std::optional<std::string>& rhs) {
    if (lhs.has_value() != rhs.has_value()) {
        return false;
    }
    return !lhs || canonicallyEqual(*lhs, *rhs);
}

std::size_t canonicalHash(std::string_view text) {
    if (isAscii(text)) {
        return std::hash<std::string_view>{}(text);
    }
    const auto normalised = decomposed(text);
    // A malformed text equals only its own bytes, so hashing those bytes agrees with equality.
    return normalised ? std::hash<std::string_view>{}(*normalised) : std::hash<std::string_view>{}(text);
}

}  // namespace nimbrel
