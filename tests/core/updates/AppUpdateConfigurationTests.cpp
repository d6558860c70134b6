/*
 * Checks that an AppUpdateConfiguration is made only from settings that match the expected ones
 * exactly. Every parameterized case starts from one valid set, changes or removes a single key and
 * compares the result of from() with either the configuration holding the feed address or nothing.
 * A refusal can therefore be traced to the one key that was changed.
 */
#include <gtest/gtest.h>

#include "core/updates/AppUpdateConfiguration.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::CaseName;
using testing_support::PrintTo;
using Keys = AppUpdateConfiguration;

// Serves both as the valid input and as the expected result, so the accepted address must come
// through unchanged.
constexpr const char* feed = "https://releases.nimbrel.app/nimbrel/appcast.xml";

// Settings that meet every rule; each case changes one key (a null value removes it).
nlohmann::json validInformation() {
    // The unchanged case proves that this set is accepted. Without it, the refusals could all come
    // from some other broken key.
    return {{Keys::feedURLKey, feed},
            {Keys::publicKeyKey, "bmltYnJlbC1yZWxlYXNlLXNpZ25pbmcta2V5LTMyYiE="},
            {Keys::verifyBeforeExtractionKey, true},
            {Keys::requireSignedFeedKey, true},
            {Keys::automaticChecksKey, false},
            {Keys::automaticallyUpdateKey, false},
            {Keys::allowsAutomaticUpdatesKey, false},
            {Keys::systemProfilingKey, false}};
}

struct ConfigurationCase {
    const char* name;
    std::string_view key;
    // Null stands for removing the key, so a key that is present with a null value cannot be
    // expressed as a case here.
    nlohmann::json value;
    bool accepted;
};

class ConfigurationRules : public ::testing::TestWithParam<ConfigurationCase> {};

TEST_P(ConfigurationRules, AcceptOnlyTheExactSettings) {
    nlohmann::json info = validInformation();
    if (GetParam().value.is_null()) {
        // Erased rather than set to null, so that the reader meets a key that is really missing.
        info.erase(std::string(GetParam().key));
    } else {
        info[GetParam().key] = GetParam().value;
    }
    // Only the feed address is part of the expected value. The case with a different 32-byte key
    // therefore expects the same configuration as the unchanged one.
    const std::optional<AppUpdateConfiguration> expected =
        GetParam().accepted ? std::optional(AppUpdateConfiguration{feed}) : std::nullopt;
    EXPECT_EQ(AppUpdateConfiguration::from(info), expected);
}

// The refused addresses are near misses, some of which a URL library would treat as equal to the
// feed: an upper-case scheme, the explicit port 443, an empty query. The key must be standard
// Base64 of exactly 32 bytes, which gives 44 characters with one padding sign; a line break or the
// URL alphabet's underscore is refused. Flags must be real booleans, so 1 and "false" do not
// count, and a missing flag is refused even where the required value is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationRules,
    ::testing::Values(
        ConfigurationCase{"unchanged", Keys::feedURLKey, feed, true},
        ConfigurationCase{"feedMissing", Keys::feedURLKey, nullptr, false},
        ConfigurationCase{"feedNotText", Keys::feedURLKey, 443, false},
        ConfigurationCase{"feedNotAURL", Keys::feedURLKey, "https://releases.nimbrel.app/nimbrel/app cast.xml", false},
        ConfigurationCase{"upperCaseScheme", Keys::feedURLKey, "HTTPS://releases.nimbrel.app/nimbrel/appcast.xml",
                          false},
        ConfigurationCase{"plainHTTP", Keys::feedURLKey, "http://releases.nimbrel.app/nimbrel/appcast.xml", false},
        ConfigurationCase{"otherHost", Keys::feedURLKey, "https://nimbrel.app/nimbrel/appcast.xml", false},
        ConfigurationCase{"otherPath", Keys::feedURLKey, "https://releases.nimbrel.app/nimbrel/appcast.xml/", false},
        ConfigurationCase{"standardPort", Keys::feedURLKey, "https://releases.nimbrel.app:443/nimbrel/appcast.xml",
                          false},
        ConfigurationCase{"user", Keys::feedURLKey, "https://me@releases.nimbrel.app/nimbrel/appcast.xml", false},
        ConfigurationCase{"emptyQuery", Keys::feedURLKey, "https://releases.nimbrel.app/nimbrel/appcast.xml?", false},
        ConfigurationCase{"fragment", Keys::feedURLKey, "https://releases.nimbrel.app/nimbrel/appcast.xml#top", false},
        // 31, 33 and 32 bytes.
        ConfigurationCase{"keyOf31Bytes", Keys::publicKeyKey, "bmltYnJlbC1yZWxlYXNlLXNpZ25pbmcta2V5LTMyYg==", false},
        ConfigurationCase{"keyOf33Bytes", Keys::publicKeyKey, "bmltYnJlbC1yZWxlYXNlLXNpZ25pbmcta2V5LTMyYiEh", false},
        ConfigurationCase{"otherKeyOf32Bytes", Keys::publicKeyKey,
                          "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", true},
        ConfigurationCase{"keyWithALineBreak", Keys::publicKeyKey,
                          "bmltYnJlbC1yZWxlYXNlLXNp\nZ25pbmcta2V5LTMyYiE=", false},
        ConfigurationCase{"keyURLAlphabet", Keys::publicKeyKey, "bmltYnJlbC1yZWxlYXNlLXNpZ25pbmcta2V5LTMyYi_=", false},
        ConfigurationCase{"keyMissing", Keys::publicKeyKey, nullptr, false},
        ConfigurationCase{"verificationOff", Keys::verifyBeforeExtractionKey, false, false},
        ConfigurationCase{"signedFeedAsNumber", Keys::requireSignedFeedKey, 1, false},
        ConfigurationCase{"automaticChecksMissing", Keys::automaticChecksKey, nullptr, false},
        ConfigurationCase{"automaticUpdateOn", Keys::automaticallyUpdateKey, true, false},
        ConfigurationCase{"allowsAutomaticUpdatesAsText", Keys::allowsAutomaticUpdatesKey, "false", false},
        ConfigurationCase{"systemProfilingMissing", Keys::systemProfilingKey, nullptr, false}),
    CaseName{});

TEST(AppUpdateConfigurationTests, RefusesAnEmptyDictionary) {
    EXPECT_EQ(AppUpdateConfiguration::from(nlohmann::json::object()), std::nullopt);
    // Valid settings wrapped in an array are refused too: the top level itself must be the object.
    EXPECT_EQ(AppUpdateConfiguration::from(nlohmann::json::array({validInformation()})), std::nullopt);
}

}  // namespace
}  // namespace nimbrel
