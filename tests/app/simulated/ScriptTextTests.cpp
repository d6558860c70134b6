/*
 * Checks the pure text functions around a script: the time-out block, the guard for an application
 * that isn't running, and the joining of reply fields. The guard places an application identifier
 * inside a quoted script literal, so an identifier is checked first and the whole script is
 * dropped when it doesn't pass. Joined fields are separated by the byte 0x1f, which is why
 * separator bytes inside a field have to be replaced.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/simulated/MediaReplyJoiner.h"
#include "platform/simulated/ScriptText.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

TEST(ScriptTextTests, wrapsAScriptInTheTimeOutBlock) {
    EXPECT_EQ(timeBounded("tell application \"Music\" to playpause"),
              "with timeout of 3 seconds\ntell application \"Music\" to playpause\nend timeout");
    EXPECT_EQ(timeBounded(""), "with timeout of 3 seconds\n\nend timeout");
}

TEST(ScriptTextTests, guardsAScriptWithTheApplicationsIdentifier) {
    EXPECT_EQ(guardingRunningApplication("S", "org.gnome.Music", MissingApplicationReply::empty),
              "if application id \"org.gnome.Music\" is not running then return \"\"\nS");
    // This identifier samples the accepted characters: both letter cases, digits, hyphen,
    // underscore and dot.
    EXPECT_EQ(guardingRunningApplication("S", "a-Z_0.9", MissingApplicationReply::notRunningToken),
              "if application id \"a-Z_0.9\" is not running then return \"nimbrel.player.not-running\"\nS");
}

struct UnsafeIdentifierCase {
    const char* name;
    std::string identifier;
};

class UnsafeIdentifierTests : public ::testing::TestWithParam<UnsafeIdentifierCase> {};

// The answer equals what the guard would return for an application that isn't running, so the
// caller needs no extra case for a rejected identifier.
TEST_P(UnsafeIdentifierTests, dropTheScriptAndOnlyAnswerTheMissingReply) {
    EXPECT_FALSE(isGuardableApplicationID(GetParam().identifier));
    EXPECT_EQ(guardingRunningApplication("do shell script", GetParam().identifier, MissingApplicationReply::empty),
              "return \"\"");
    EXPECT_EQ(
        guardingRunningApplication("do shell script", GetParam().identifier, MissingApplicationReply::notRunningToken),
        "return \"nimbrel.player.not-running\"");
}

// A double quote would end the literal early and let the rest of the identifier run as script. The
// last case passes its length, 5, because the text would otherwise stop at the zero byte and
// become the acceptable "com".
INSTANTIATE_TEST_SUITE_P(Identifiers, UnsafeIdentifierTests,
                         ::testing::Values(UnsafeIdentifierCase{"empty", ""},
                                           UnsafeIdentifierCase{"space", "org.gnome Music"},
                                           UnsafeIdentifierCase{"doubleQuote", "com.x\" then do shell script \"y"},
                                           UnsafeIdentifierCase{"lineFeed", "com.x\nreturn"},
                                           UnsafeIdentifierCase{"nonASCIILetter", "com.\xc3\xa9xample"},
                                           UnsafeIdentifierCase{"nulByte", std::string("com\0x", 5)}),
                         testing_support::CaseName());

TEST(MediaReplyJoinerTests, joinsFieldsAndTurnsSeparatorsInsideThemIntoSpaces) {
    // The literal is split after the escape because B is a hexadecimal digit and would otherwise
    // be read as part of \x1f.
    const std::vector<std::string> fields{"playing",
                                          "A\x1f"
                                          "B",
                                          "C\x1e", "", "1"};
    // Empty fields keep their place: the fourth one shows as two separators in a row, so a reader
    // can still find fields by position.
    EXPECT_EQ(joinMediaReply(fields),
              "playing\x1f"
              "A B\x1f"
              "C \x1f\x1f"
              "1");
    EXPECT_EQ(joinMediaReply(std::vector<std::string>{}), "");
    EXPECT_EQ(joinMediaReply(std::vector<std::string>{"\x1f"}), " ");
}

}  // namespace
}  // namespace nimbrel
