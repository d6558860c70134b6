/*
 * Checks how version text becomes a list of numbers, how two such lists are ordered, and how a
 * release names itself and accepts or refuses a system version. The comparison test builds its
 * operands with the parser that the first test covers. The release test changes one object step by
 * step, so each expectation depends on the assignments above it.
 */
#include <gtest/gtest.h>

#include "core/updates/ReleaseVersion.h"
#include "core/updates/UpdateRelease.h"

namespace nimbrel {
namespace {

TEST(ReleaseVersion, ReadsOnlyOneToFourDigitPieces) {
    EXPECT_EQ(versionParts("1"), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(versionParts("2.10"), (std::vector<std::int64_t>{2, 10}));
    EXPECT_EQ(versionParts("10.4.0.1"), (std::vector<std::int64_t>{10, 4, 0, 1}));
    EXPECT_EQ(versionParts("007"), (std::vector<std::int64_t>{7}));
    EXPECT_EQ(versionParts("9223372036854775807"), (std::vector<std::int64_t>{INT64_MAX}));
    // The long number is INT64_MAX plus one, refused rather than wrapped; the last entry is a
    // digit outside ASCII.
    for (const char* refused :
         {"", "1..2", "1.2.", ".1", "1.2.3.4.5", "1.2b", "-1", "+1", " 1", "1 ", "9223372036854775808", "١"}) {
        EXPECT_FALSE(versionParts(refused)) << refused;
    }
    // Length counts apart from value: 64 characters parse, while 65 zeros are refused although
    // they amount to 0.
    EXPECT_EQ(versionParts(std::string(63, '0') + "1"), (std::vector<std::int64_t>{1}));
    EXPECT_FALSE(versionParts(std::string(65, '0')));
}

TEST(ReleaseVersion, ComparesPartByPartWithMissingPartsAsZero) {
    // Dereferenced unchecked, so pass only text that versionParts accepts.
    const auto parts = [](const char* text) { return *versionParts(text); };
    EXPECT_EQ(compareVersions(parts("1.2"), parts("1.2.0")), std::strong_ordering::equal);
    EXPECT_EQ(compareVersions(parts("1.10"), parts("1.9")), std::strong_ordering::greater);
    EXPECT_EQ(compareVersions(parts("2"), parts("1.99.99")), std::strong_ordering::greater);
    EXPECT_EQ(compareVersions(parts("2.4"), parts("2.4.0.1")), std::strong_ordering::less);
}

TEST(UpdateRelease, IsNamedByVersionAndBuildAndJudgedAgainstTheSystem) {
    UpdateRelease release{.version = "2.4", .url = "https://example.org/"};
    EXPECT_EQ(release.displayVersion(), "2.4");
    release.build = "118";
    EXPECT_EQ(release.displayVersion(), "2.4 (118)");

    using Version = OperatingSystemVersion;
    EXPECT_TRUE(release.isCompatibleWith(Version{13, 0, 0}));
    release.minimumSystemVersion = "14";
    EXPECT_TRUE(release.isCompatibleWith(Version{14, 0, 0}));
    // The first part decides: 13 is below 14, whatever the nines after it.
    EXPECT_FALSE(release.isCompatibleWith(Version{13, 9, 9}));
    release.minimumSystemVersion = "14.0.1";
    EXPECT_FALSE(release.isCompatibleWith(Version{14, 0, 0}));
    EXPECT_TRUE(release.isCompatibleWith(Version{-1, 0, 0}));  // an unreadable system version
    EXPECT_TRUE(release.isCompatibleWith(std::nullopt)) << "no system version (a Linux desktop): no minimum applies";
}

}  // namespace
}  // namespace nimbrel
