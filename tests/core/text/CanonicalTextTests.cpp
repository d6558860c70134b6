/*
 * Checks text equality and hashing under Unicode canonical equivalence, where different code point
 * sequences can spell the same text. A table of pairs drives one parameterised test through
 * comparison and hash. Two further tests carry the same rule into optional values and into an
 * unordered set that uses the hash and equality functors together.
 */
#include "core/text/CanonicalText.h"

#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

struct TextPair {
    const char* name;
    std::string lhs;
    std::string rhs;
    bool equal;
};

class CanonicalTextEquality : public testing::TestWithParam<TextPair> {};

// Equality is tried in both directions, so an asymmetric comparison fails. Hashes are compared
// just for equal pairs, because unequal texts may collide legitimately.
TEST_P(CanonicalTextEquality, ComparesAndHashesAlike) {
    const auto& pair = GetParam();
    EXPECT_EQ(canonicallyEqual(pair.lhs, pair.rhs), pair.equal);
    EXPECT_EQ(canonicallyEqual(pair.rhs, pair.lhs), pair.equal);
    if (pair.equal) {
        EXPECT_EQ(canonicalHash(pair.lhs), canonicalHash(pair.rhs));
    }
}

// Canonical equivalence joins U+212B with U+00C5 but leaves the ligature U+FB01 apart from "fi",
// which is a compatibility mapping. Malformed bytes must stay distinct from each other and from
// U+FFFD, so decoding cannot simply substitute the replacement character.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CanonicalTextEquality,
    testing::Values(TextPair{"identical", "volume.default", "volume.default", true},
                    TextPair{"caseMatters", "Volume", "volume", false},
                    TextPair{"composedAndDecomposed", "caf\u00E9", "cafe\u0301", true},
                    TextPair{"combiningMarksInEitherOrder", "a\u0323\u0307", "a\u0307\u0323", true},
                    TextPair{"angstromSignIsLetterARing", "\u212B", "\u00C5", true},
                    TextPair{"kelvinSignIsLetterK", "\u212A", "K", true},
                    TextPair{"hangulSyllableAndJamo", "\uD55C", "\u1112\u1161\u11AB", true},
                    TextPair{"compatibilityLigatureDiffers", "\uFB01", "fi", false},
                    TextPair{"differentAccents", "\u00E9", "\u00E8", false}, TextPair{"emptyTexts", "", "", true},
                    TextPair{"malformedBytesEqualThemselves", "a\xFF", "a\xFF", true},
                    TextPair{"malformedBytesAreNotFoldedTogether", "a\xFF", "a\xFE", false},
                    TextPair{"malformedIsNotItsReplacementCharacter", "\xFF", "\uFFFD", false}),
    testing_support::CaseName());

TEST(CanonicalTextOptional, AbsentEqualsOnlyAbsent) {
    const std::optional<std::string> absent;
    EXPECT_TRUE(canonicallyEqualOptional(absent, absent));
    EXPECT_FALSE(canonicallyEqualOptional(absent, std::string()));
    EXPECT_FALSE(canonicallyEqualOptional(std::string(), absent));
    EXPECT_TRUE(canonicallyEqualOptional(std::string("caf\u00E9"), std::string("cafe\u0301")));
}

// Lookup needs both functors to agree: a differing hash could send the decomposed key to another
// bucket, where equality is not consulted.
TEST(CanonicalTextContainers, FindsAKeyWrittenInAnotherNormalisation) {
    const std::unordered_set<std::string, CanonicalTextHash, CanonicalTextEqual> keys{"caf\u00E9"};
    EXPECT_TRUE(keys.contains("cafe\u0301"));
    EXPECT_FALSE(keys.contains("Caf\u00E9"));
}

}  // namespace
}  // namespace nimbrel
