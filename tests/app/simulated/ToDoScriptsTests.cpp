/*
 * Checks the text the to-do scripts are made of and how the outcome of a run becomes a fetch
 * result. No script is run: the tests compare strings and hand fetchResult replies and errors made
 * here. The ID cases and the command test belong together, since completionCommand puts the ID
 * between double quotes inside a script.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/simulated/ToDoScripts.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using FetchKind = ToDoFetchResult::Kind;

struct ToDoIDCase {
    const char* name;
    std::string id;
    bool valid;
};

class ToDoIDTests : public ::testing::TestWithParam<ToDoIDCase> {};

TEST_P(ToDoIDTests, acceptsOnlyIDsSafeInsideTheCommand) {
    EXPECT_EQ(ToDoScripts::isValidID(GetParam().id), GetParam().valid);
}

// The limit is 128 characters, so 129 is the first length refused. A double quote or a backslash
// would change where the quoted ID ends in the command.
INSTANTIATE_TEST_SUITE_P(
    IDs, ToDoIDTests,
    ::testing::Values(ToDoIDCase{"empty", "", false}, ToDoIDCase{"longest", std::string(128, 'a'), true},
                      ToDoIDCase{"tooLong", std::string(129, 'a'), false}, ToDoIDCase{"everyKind", "AbZz09-_.", true},
                      ToDoIDCase{"blank", "a b", false}, ToDoIDCase{"quote", "a\"b", false},
                      ToDoIDCase{"backslash", "a\\b", false}, ToDoIDCase{"nonASCIILetter", "caf\u00e9", false}),
    testing_support::CaseName());

TEST(ToDoScriptsTests, completionCommandQuotesTheID) {
    EXPECT_EQ(ToDoScripts::completionCommand("A-1"),
              "tell application \"To Do\" to set status of to do id \"A-1\" to completed");
}

TEST(ToDoScriptsTests, todayScriptHasItsThirtyThreeLinesAndNoTrailingLineFeed) {
    const std::string_view script = ToDoScripts::todayScript();
    EXPECT_EQ(script.size(), 902U);
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 32);
    EXPECT_TRUE(script.ends_with("\nend tell"));
}

TEST(ToDoScriptsTests, runsAreReadAsTheirFetchResults) {
    const WallInstant start = WallInstant::referenceDate();
    // 0x1f parts the fields and 0x1e ends the record. The third field counts seconds from the
    // start, so -60 gives a due time one minute before it.
    const ScriptTextResult reply = std::optional<std::string>("T\x1fid1\x1f-60\x1e");
    EXPECT_EQ(ToDoScripts::fetchResult(reply, start),
              ToDoFetchResult::list({TaskItem{.id = "id1", .title = "T", .due = start - Duration::seconds(60)}}));
    // A run that succeeds without any text is an empty list, not a failure.
    EXPECT_EQ(ToDoScripts::fetchResult(ScriptTextResult(std::optional<std::string>()), start),
              ToDoFetchResult::list({}));
    EXPECT_EQ(ToDoScripts::fetchResult(ScriptRunError::ofExecutionError(-1743), start).kind,
              FetchKind::automationDenied);
    // Of the errors tried here, only -1743 is told apart as a denial.
    for (const auto& failure :
         {ScriptRunError::ofExecutionError(-600), ScriptRunError::cancelled(), ScriptRunError::compilationFailed()}) {
        EXPECT_EQ(ToDoScripts::fetchResult(failure, start).kind, FetchKind::failed);
    }
}

}  // namespace
}  // namespace nimbrel
