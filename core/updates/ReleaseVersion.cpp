/*
 * Reads dotted version texts into lists of numbers and orders two such lists, so that versions
 * compare by value and not by character. Callers must check that both texts could be read before
 * comparing them.
 */
#include "core/updates/ReleaseVersion.h"

#include <algorithm>
#include <charconv>

namespace nimbrel {

namespace {

constexpr std::size_t maximumVersionLength = 64;
constexpr std::size_t maximumVersionPieces = 4;

}  // namespace

std::optional<std::vector<std::int64_t>> versionParts(std::string_view text) {
    if (text.empty() || text.size() > maximumVersionLength) return std::nullopt;
    std::vector<std::int64_t> parts;
    std::size_t start = 0;
    while (true) {
        // Without a further dot `find` returns npos, which `min` turns into the end of the text.
        // After a trailing dot, as in "1.2.", `start` equals the size and the empty piece is
        // refused below.
        const std::size_t end = std::min(text.find('.', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        // The count is tested before the piece is added, so a fourth piece passes and a fifth is
        // refused.
        if (piece.empty() || parts.size() == maximumVersionPieces) return std::nullopt;
        if (!std::ranges::all_of(piece, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
        std::int64_t value = 0;
        const auto [next, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The piece holds only digits, so what can fail here is the range: 9223372036854775808 is
        // one too large.
        if (error != std::errc{} || next != piece.data() + piece.size()) return std::nullopt;
        parts.push_back(value);
        if (end == text.size()) return parts;
        start = end + 1;
    }
}

std::strong_ordering compareVersions(const std::vector<std::int64_t>& left, const std::vector<std::int64_t>& right) {
    const std::size_t length = std::max(left.size(), right.size());
    for (std::size_t index = 0; index < length; ++index) {
        const std::int64_t a = index < left.size() ? left[index] : 0;
        const std::int64_t b = index < right.size() ? right[index] : 0;
        if (a != b) return a <=> b;
    }
    return std::strong_ordering::equal;
}

}  // namespace nimbrel
