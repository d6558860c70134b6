/*
 * Checks the AppleScript text sent to Things and the reading of what a run returns. An id is
 * placed inside a quoted string of the completion command, so isValidID has to limit its
 * characters first. A finished run is parsed into a list of tasks, and a failed one becomes a
 * result kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/tasks/ThingsScripts.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using Kind = ThingsFetchResult::Kind;

struct ThingsIDCase {
    const char* name;
    std::string id;
    bool valid;
};

class ThingsIDTests : public ::testing::TestWithParam<ThingsIDCase> {};

// Accepts 1 to 128 characters from ASCII letters, digits, hyphen, underscore and dot. A quote or
// backslash would end or alter the string literal in the command.
TEST_P(ThingsIDTests, acceptsOnlyIDsSafeInsideTheCommand) {
    EXPECT_EQ(ThingsScripts::isValidID(GetParam().id), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(IDs, ThingsIDTests,
                         ::testing::Values(ThingsIDCase{"empty", "", false},
                                           ThingsIDCase{"longest", std::string(128, 'a'), true},
                                           ThingsIDCase{"tooLong", std::string(129, 'a'), false},
                                           ThingsIDCase{"everyKind", "AbZz09-_.", true},
                                           ThingsIDCase{"blank", "a b", false}, ThingsIDCase{"quote", "a\"b", false},
                                           ThingsIDCase{"backslash", "a\\b", false},
                                           ThingsIDCase{"nonASCIILetter", "caf\u00e9", false}),
                         testing_support::CaseName());

TEST(ThingsScriptsTests, completionCommandQuotesTheID) {
    EXPECT_EQ(ThingsScripts::completionCommand("A-1"),
              "tell application \"Things3\" to set status of to do id \"A-1\" to completed");
}

// Thirty-three lines have 32 line feeds, as the last line ends without one. Any edit to the script
// changes the size expected here.
TEST(ThingsScriptsTests, todayScriptHasItsThirtyThreeLinesAndNoTrailingLineFeed) {
    const std::string_view script = ThingsScripts::todayScript();
    EXPECT_EQ(script.size(), 904U);
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 32);
    EXPECT_TRUE(script.ends_with("\nend tell"));
}

TEST(ThingsScriptsTests, runsAreReadAsTheirFetchResults) {
    const WallInstant start = WallInstant::referenceDate();
    // One record whose due lies 60 seconds before the start.
    const AppleScriptTextResult reply = std::optional<std::string>("T\x1fid1\x1f-60\x1e");
    EXPECT_EQ(ThingsScripts::fetchResult(reply, start),
              ThingsFetchResult::list({TaskItem{.id = "id1", .title = "T", .due = start - Duration::seconds(60)}}));
    // A run that succeeds without returning text is an empty list and not a failure.
    EXPECT_EQ(ThingsScripts::fetchResult(AppleScriptTextResult(std::optional<std::string>()), start),
              ThingsFetchResult::list({}));
    // This error code has a kind of its own, so that a refused permission can be told from other
    // failures.
    EXPECT_EQ(ThingsScripts::fetchResult(AppleScriptRunError::ofExecutionError(-1743), start).kind,
              Kind::automationDenied);
    // Other execution errors, cancellation and compilation errors all share one kind.
    for (const auto& failure : {AppleScriptRunError::ofExecutionError(-600), AppleScriptRunError::cancelled(),
                                AppleScriptRunError::compilationFailed()}) {
        EXPECT_EQ(ThingsScripts::fetchResult(failure, start).kind, Kind::failed);
    }
}

}  // namespace
}  // namespace nimbrel
