#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/settings/ApplicationVisibilityPolicy.h"

namespace nimbrel {
namespace {

TEST(ApplicationVisibilityPolicy, HidesOnlyForAMatchingNonBlankIdentifier) {
    const std::set<std::string> hidden{"  COM.Example.Player\n", "   ", "org.other"};
    const struct {
        std::optional<std::string_view> frontmost;
        std::set<std::string> hidden;
        bool expected;
    } cases[] = {
        {"com.example.player", hidden, true},
        {"\tCom.Example.PLAYER ", hidden, true},
        {"com.example", hidden, false},
        {std::nullopt, hidden, false},
        {"   ", hidden, false},
        {"", {""}, false},
        {"com.example.player", {}, false},
        // Full Unicode lower-casing and canonical composition: É written precomposed and decomposed.
        {"app.\xC3\x89t\xC3\xA9", {"APP.E\xCC\x81T\xC3\x89"}, true},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ApplicationVisibilityPolicy::shouldHideHUD(testCase.frontmost, testCase.hidden), testCase.expected)
            << testCase.frontmost.value_or("<absent>");
    }
}

TEST(ApplicationVisibilityPolicy, NormalisedIdentifiersMergeAndDropBlanks) {
    const std::set<std::string> identifiers{"Com.Example.App", " com.example.app", "", " \u3000\n", "org.Other "};
    EXPECT_EQ(ApplicationVisibilityPolicy::normalizedApplicationIDs(identifiers),
              (std::set<std::string>{"com.example.app", "org.other"}));
}

}  // namespace
}  // namespace nimbrel
