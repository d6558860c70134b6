/*
 * Checks the path of an update announcement from JSON text to an offered release.
 * readReleaseManifest turns the text into a ReleaseManifest or refuses it whole, newerRelease
 * compares that with the running version and build, and boundedReleaseNotes trims and shortens the
 * notes. Reading keeps the notes as they were sent; the trimming shows only in the offered
 * release.
 */
#include <gtest/gtest.h>

#include "core/updates/ReleaseManifest.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

struct ManifestCase {
    const char* name;
    std::string body;
    // Empty means the whole body is refused; a bad optional key is not merely dropped.
    std::optional<ReleaseManifest> expected;
};

class ReleaseManifestReading : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(ReleaseManifestReading, KeepsTheRulesOfEachKey) {
    EXPECT_EQ(readReleaseManifest(GetParam().body), GetParam().expected);
}

// The surrounding object counts as one level, so depth arrays make depth + 1 levels. That is why
// maximumManifestNesting - 1 arrays are still accepted and maximumManifestNesting are not.
std::string nested(std::size_t depth) {
    return R"({"version":"2.4","extra":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Null and an empty build both read as absent, and an integer build becomes its decimal text, 119
// giving "119". The url only has to be a string at this stage. The notes with \xC3 end in a UTF-8
// lead byte without its continuation, which makes the body invalid.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseManifestReading,
    ::testing::Values(
        ManifestCase{
            "full",
            R"({"version":"2.4","url":"https://x/","build":"118","releaseNotes":" n ","minimumSystemVersion":"14","more":[1]})",
            ReleaseManifest{"2.4", "https://x/", "118", " n ", "14"}},
        ManifestCase{"nullsAreAbsent",
                     R"({"version":"2.4","url":null,"build":null,"releaseNotes":null,"minimumSystemVersion":null})",
                     ReleaseManifest{"2.4"}},
        ManifestCase{"integerBuild", R"({"version":"2.4","build":119})", ReleaseManifest{"2.4", {}, "119"}},
        ManifestCase{"emptyBuild", R"({"version":"2.4","build":""})", ReleaseManifest{"2.4"}},
        ManifestCase{"badURLTextStillPasses", R"({"version":"2.4","url":"::"})", ReleaseManifest{"2.4", "::"}},
        ManifestCase{"letteredBuild", R"({"version":"2.4","build":"119a"})", std::nullopt},
        ManifestCase{"fractionalBuild", R"({"version":"2.4","build":119.5})", std::nullopt},
        ManifestCase{"negativeBuild", R"({"version":"2.4","build":-1})", std::nullopt},
        ManifestCase{"noVersion", R"({"build":"1"})", std::nullopt},
        ManifestCase{"emptyVersion", R"({"version":""})", std::nullopt},
        ManifestCase{"numberVersion", R"({"version":2})", std::nullopt},
        ManifestCase{"fivePartVersion", R"({"version":"1.2.3.4.5"})", std::nullopt},
        ManifestCase{"longVersion", R"({"version":")" + std::string(65, '1') + R"("})", std::nullopt},
        ManifestCase{"urlOfAnotherType", R"({"version":"2.4","url":7})", std::nullopt},
        ManifestCase{"notesOfAnotherType", R"({"version":"2.4","releaseNotes":[]})", std::nullopt},
        ManifestCase{"badMinimumSystem", R"({"version":"2.4","minimumSystemVersion":"fourteen"})", std::nullopt},
        ManifestCase{"notAnObject", R"(["2.4"])", std::nullopt},
        ManifestCase{"malformed", R"({"version":"2.4")", std::nullopt},
        ManifestCase{"invalidUTF8", "{\"version\":\"2.4\",\"releaseNotes\":\"\xC3\"}", std::nullopt},
        ManifestCase{"nestedWithinTheBound", nested(maximumManifestNesting - 1), ReleaseManifest{"2.4"}},
        ManifestCase{"nestedTooDeep", nested(maximumManifestNesting), std::nullopt},
        ManifestCase{"nestedFarTooDeep", nested(100'000), std::nullopt}),
    testing_support::CaseName());

// Handed to newerRelease as the function that turns the manifest's optional url into the address
// of the release. The fixed fallback shows in the results when the manifest had none.
std::string trusted(const std::optional<std::string>& url) {
    return url.value_or("fallback");
}

TEST(ReleaseManifest, OffersOnlyANewerVersionOrTheSameVersionWithAGreaterBuild) {
    const ReleaseManifest same{"2.4"};
    EXPECT_FALSE(newerRelease(same, "2.4", "118", trusted));
    // 2.4.0 counts as the same version as 2.4, which leaves the builds to decide, and "dev" is no
    // number that 200 could exceed.
    EXPECT_FALSE(newerRelease(ReleaseManifest{"2.4.0", {}, "200"}, "2.4", "dev", trusted));
    // The version is compared first, so a high build does not lift an older version.
    EXPECT_FALSE(newerRelease(ReleaseManifest{"2.3", {}, "900"}, "2.4", "118", trusted));
    // A running version that is not numeric cannot be compared, so nothing is offered, however
    // high the manifest's version is.
    EXPECT_FALSE(newerRelease(ReleaseManifest{"9"}, "dev", "118", trusted));
    EXPECT_FALSE(newerRelease(ReleaseManifest{"2.4", {}, "118"}, "2.4", "118", trusted));

    const auto byBuild = newerRelease(ReleaseManifest{"2.4", {}, "119"}, "2.4", "118", trusted);
    ASSERT_TRUE(byBuild);
    EXPECT_EQ(byBuild->displayVersion(), "2.4 (119)");
    EXPECT_EQ(byBuild->url, "fallback");

    // Version parts compare as numbers: 10 is greater than 9, although "2.10" sorts before "2.9"
    // as text.
    const auto byVersion =
        newerRelease(ReleaseManifest{"2.10", "https://d/", std::nullopt, " \n notes\t\r\n", "14"}, "2.9", "1", trusted);
    ASSERT_TRUE(byVersion);
    EXPECT_EQ(*byVersion, (UpdateRelease{"2.10", "https://d/", std::nullopt, "notes", "14"}));
}

TEST(ReleaseManifest, BoundsReleaseNotesAtCodePoints) {
    // Unicode spaces are trimmed as well as ASCII ones, and notes with nothing left become absent
    // rather than empty.
    EXPECT_EQ(boundedReleaseNotes(" \n\t\u2028\u00A0"), std::nullopt);
    EXPECT_EQ(boundedReleaseNotes("\u3000a b\u2029"), "a b");
    // One character more than the limit, each taking three bytes in UTF-8, so that counting bytes
    // and counting code points give different results.
    const std::string snowmen = [] {
        std::string text;
        for (int i = 0; i < 12'001; ++i)
            text += "\u2603";
        return text;
    }();
    const auto cut = boundedReleaseNotes(snowmen);
    ASSERT_TRUE(cut);
    // The limit is 12,000 code points, here 36,000 bytes, and nothing is appended to mark the cut.
    EXPECT_EQ(cut->size(), 12'000u * 3);
    // Exactly at the limit the notes stay whole.
    EXPECT_EQ(boundedReleaseNotes(snowmen.substr(0, 12'000 * 3)), snowmen.substr(0, 12'000 * 3));
}

}  // namespace
}  // namespace nimbrel
