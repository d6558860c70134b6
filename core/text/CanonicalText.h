#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// Texts are UTF-8. Two texts are equal when they are canonically equivalent Unicode strings: only
// differences of normalisation are ignored, letter case matters. A text that is not well-formed UTF-8
// is equal only to the very same bytes.
bool canonicallyEqual(std::string_view lhs, std::string_view rhs);

// Absent equals only absent; present texts compare canonically.
bool canonicallyEqualOptional(const std::optional<std::string>& lhs, const std::optional<std::string>& rhs);

// A hash that agrees with canonicallyEqual: canonically equivalent texts hash alike.
std::size_t canonicalHash(std::string_view text);

// Function objects for unordered containers keyed by text under canonical equivalence.
struct CanonicalTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return canonicalHash(text); }
};

struct CanonicalTextEqual {
    using is_transparent = void;
    bool operator()(std::string_view lhs, std::string_view rhs) const { return canonicallyEqual(lhs, rhs); }
};

}  // namespace nimbrel
