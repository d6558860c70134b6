/*
 * Feeds reply texts to the parser and compares the to-dos it returns with expected ones. A record
 * holds a title, an id and then optionally a due offset in seconds, a list name and tags. A record
 * without a usable title or id is dropped, while an unusable optional field is merely left out.
 * Two helpers build the two sides, one the reply text and one the expected item, and the table at
 * the end pairs them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/simulated/ToDoReplyParser.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// Kept apart from the texts around it, because a hexadecimal escape takes in every hexadecimal
// digit that follows: "\x1fa" in one literal would not be the separator and an "a".
const std::string fs = "\x1f";
const std::string rs = "\x1e";

// Fields joined by character 31 and ended by character 30.
std::string todoRecord(std::initializer_list<std::string> fields) {
    std::string text;
    for (const auto& field : fields) {
        // Finds the first field by its address and not by its text, so an empty or repeated field
        // still gets its separator.
        text += (&field == fields.begin() ? "" : fs) + field;
    }
    return text + rs;
}

// When the script began: the due offsets count from here.
const WallInstant scriptStart = WallInstant::fromEpoch(Duration::seconds(1'907'488'800));

TaskItem todo(std::string id, std::string title, std::optional<double> dueOffset = std::nullopt,
              std::optional<std::string> list = std::nullopt, std::optional<std::string> tag = std::nullopt) {
    std::optional<TaskDue> due;
    // The offset must be one that the conversion accepts, since its result is used unchecked. A
    // negative offset gives a due time before the script began.
    if (dueOffset) due = scriptStart + *Duration::fromSeconds(*dueOffset);
    return TaskItem{.id = std::move(id),
                    .title = std::move(title),
                    .due = due,
                    .listName = std::move(list),
                    .tag = std::move(tag)};
}

struct ToDoReplyCase {
    const char* name;
    std::string reply;
    // In the order of their records; empty when no record makes a to-do.
    std::vector<TaskItem> tasks;
};

class ToDoReplyParserTests : public ::testing::TestWithParam<ToDoReplyCase> {};

TEST_P(ToDoReplyParserTests, readsTheRecordsThatMakeToDos) {
    // Compares whole lists, so a dropped record must leave its neighbours complete and in order.
    EXPECT_EQ(ToDoReplyParser::tasks(GetParam().reply, scriptStart), GetParam().tasks);
}

// An offset may use a comma as its decimal point, so "12,5" is 12.5, but "1,5.5" has two points
// and counts as none. Blanks and tabs around it are ignored, a line feed is not. Its size must
// stay below 1e12: 999999999999 is kept and -1e12 is not. Titles and ids are trimmed more widely,
// of line feeds too, and an id of only blanks and a no-break space is empty. Of several tags the
// first that is not blank counts: "Errand, Home" gives "Errand" and ",Home" gives "Home".
INSTANTIATE_TEST_SUITE_P(
    Replies, ToDoReplyParserTests,
    ::testing::Values(
        ToDoReplyCase{"empty", "", {}}, ToDoReplyCase{"blanksAndLineFeeds", "  \n \n\t", {}},
        ToDoReplyCase{"titleAndIDOnly", "A" + fs + "x1" + rs, {todo("x1", "A")}},
        ToDoReplyCase{"everyField",
                      todoRecord({"Pay rent", "a-1", "-3600", "Home", "Errand, Home"}),
                      {todo("a-1", "Pay rent", -3600, "Home", "Errand")}},
        ToDoReplyCase{"titleAndIDTrimmed", todoRecord({"  Walk\n", " w.2 "}), {todo("w.2", "Walk")}},
        ToDoReplyCase{
            "blankTitleOrIDDropsOnlyThatRecord",
            todoRecord({"A", "a"}) + todoRecord({"   ", "b"}) + todoRecord({"C", " \u00a0"}) + todoRecord({"D", "d"}),
            {todo("a", "A"), todo("d", "D")}},
        ToDoReplyCase{"oneFieldIsNoRecord", "lonely" + rs + todoRecord({"B", "b"}), {todo("b", "B")}},
        ToDoReplyCase{"trailingAndDoubledSeparatorsAddNothing",
                      todoRecord({"A", "a"}) + rs + todoRecord({"B", "b"}) + rs + rs,
                      {todo("a", "A"), todo("b", "B")}},
        // A name that holds the field separator must not shift another to-do's id into the id field.
        ToDoReplyCase{"moreThanFiveFieldsIsDropped",
                      todoRecord({"Call", "evil-id", "x", "none", "", ""}) + todoRecord({"Next", "n1"}),
                      {todo("n1", "Next")}},
        ToDoReplyCase{"noneDue", todoRecord({"A", "a", "none"}), {todo("a", "A")}},
        ToDoReplyCase{"decimalCommaDue", todoRecord({"A", "a", "12,5"}), {todo("a", "A", 12.5)}},
        ToDoReplyCase{"spacedDue", todoRecord({"A", "a", " \t42 "}), {todo("a", "A", 42)}},
        ToDoReplyCase{"lettersDue", todoRecord({"A", "a", "soon"}), {todo("a", "A")}},
        ToDoReplyCase{"noneInCapitalsIsNotAnOffset", todoRecord({"A", "a", "None"}), {todo("a", "A")}},
        ToDoReplyCase{"lineFeedAroundDueIsNotTrimmed", todoRecord({"A", "a", "42\n"}), {todo("a", "A")}},
        ToDoReplyCase{"partialNumberDue", todoRecord({"A", "a", "42abc"}), {todo("a", "A")}},
        ToDoReplyCase{"nanDue", todoRecord({"A", "a", "nan"}), {todo("a", "A")}},
        ToDoReplyCase{"infinityDue", todoRecord({"A", "a", "-inf"}), {todo("a", "A")}},
        ToDoReplyCase{"hexDue", todoRecord({"A", "a", "0x10"}), {todo("a", "A")}},
        ToDoReplyCase{"overflowingDue", todoRecord({"A", "a", "1e400"}), {todo("a", "A")}},
        ToDoReplyCase{"farthestDueIsNone", todoRecord({"A", "a", "-1e12"}), {todo("a", "A")}},
        ToDoReplyCase{
            "dueShortOfTheFarthest", todoRecord({"A", "a", "999999999999"}), {todo("a", "A", 999'999'999'999)}},
        ToDoReplyCase{"twoPointsDue", todoRecord({"A", "a", "1,5.5"}), {todo("a", "A")}},
        ToDoReplyCase{"blankListName", todoRecord({"A", "a", "none", "  "}), {todo("a", "A")}},
        ToDoReplyCase{"tagAfterLeadingComma",
                      todoRecord({"A", "a", "none", "", ",Home"}),
                      {todo("a", "A", std::nullopt, std::nullopt, "Home")}},
        ToDoReplyCase{"commaBetweenBlanksIsNoTag", todoRecord({"A", "a", "none", "", " , "}), {todo("a", "A")}},
        ToDoReplyCase{"emptyTagField", todoRecord({"A", "a", "none", "", ""}), {todo("a", "A")}}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
