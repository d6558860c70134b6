#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/tasks/ThingsReplyParser.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// Kept as separate strings because a hex escape takes in all hex digits that follow: written in
// one literal, the separator and a following a would merge into one escape.
const std::string fs = "\x1f";
const std::string rs = "\x1e";

// Fields joined by character 31 and ended by character 30.
std::string todoRecord(std::initializer_list<std::string> fields) {
    std::string text;
    for (const auto& field : fields) {
        // Compares addresses and not contents, so a later field equal to the first still gets its
        // separator. The fields A and a give A, character 31, a, and then character 30.
        text += (&field == fields.begin() ? "" : fs) + field;
    }
    return text + rs;
}

// When the script began: the due offsets count from here.
const WallInstant scriptStart = WallInstant::fromEpoch(Duration::seconds(1'907'488'800));

// Builds the expected item. Absent arguments stay empty, which is also what the parser must give
// for a blank or unreadable optional field.
TaskItem todo(std::string id, std::string title, std::optional<double> dueOffset = std::nullopt,
              std::optional<std::string> list = std::nullopt, std::optional<std::string> tag = std::nullopt) {
    std::optional<TaskDue> due;
    // An offset of -3600 is an hour before the script began. The conversion yields an optional
    // that is dereferenced unchecked, so a case may only pass an offset that Duration can hold.
    if (dueOffset) due = scriptStart + *Duration::fromSeconds(*dueOffset);
    return TaskItem{.id = std::move(id),
                    .title = std::move(title),
                    .due = due,
                    .listName = std::move(list),
                    .tag = std::move(tag)};
}

struct ThingsReplyCase {
    const char* name;
    std::string reply;
    // In the order of the reply; dropped records leave no gap.
    std::vector<TaskItem> tasks;
};

class ThingsReplyParserTests : public ::testing::TestWithParam<ThingsReplyCase> {};

TEST_P(ThingsReplyParserTests, readsTheRecordsThatMakeToDos) {
    EXPECT_EQ(ThingsReplyParser::tasks(GetParam().reply, scriptStart), GetParam().tasks);
}

// A record needs two to five fields and a title and id that are not blank; otherwise it alone is
// dropped. A bad due only costs the item its due. Blanks and tabs around the number are ignored
// but a line feed is not, and one decimal comma is accepted, so 12,5 is 12.5 while 1,5.5 is
// nothing. An offset of -1e12 is already too far, 999999999999 is not. The tag is the first part
// between commas that is not blank.
INSTANTIATE_TEST_SUITE_P(
    Replies, ThingsReplyParserTests,
    ::testing::Values(
        ThingsReplyCase{"empty", "", {}}, ThingsReplyCase{"blanksAndLineFeeds", "  \n \n\t", {}},
        ThingsReplyCase{"titleAndIDOnly", "A" + fs + "x1" + rs, {todo("x1", "A")}},
        ThingsReplyCase{"everyField",
                        todoRecord({"Pay rent", "a-1", "-3600", "Home", "Errand, Home"}),
                        {todo("a-1", "Pay rent", -3600, "Home", "Errand")}},
        ThingsReplyCase{"titleAndIDTrimmed", todoRecord({"  Walk\n", " w.2 "}), {todo("w.2", "Walk")}},
        ThingsReplyCase{
            "blankTitleOrIDDropsOnlyThatRecord",
            todoRecord({"A", "a"}) + todoRecord({"   ", "b"}) + todoRecord({"C", " \u00a0"}) + todoRecord({"D", "d"}),
            {todo("a", "A"), todo("d", "D")}},
        ThingsReplyCase{"oneFieldIsNoRecord", "lonely" + rs + todoRecord({"B", "b"}), {todo("b", "B")}},
        ThingsReplyCase{"trailingAndDoubledSeparatorsAddNothing",
                        todoRecord({"A", "a"}) + rs + todoRecord({"B", "b"}) + rs + rs,
                        {todo("a", "A"), todo("b", "B")}},
        // A name that holds the field separator must not shift another to-do's id into the id field.
        ThingsReplyCase{"moreThanFiveFieldsIsDropped",
                        todoRecord({"Call", "evil-id", "x", "none", "", ""}) + todoRecord({"Next", "n1"}),
                        {todo("n1", "Next")}},
        ThingsReplyCase{"noneDue", todoRecord({"A", "a", "none"}), {todo("a", "A")}},
        ThingsReplyCase{"decimalCommaDue", todoRecord({"A", "a", "12,5"}), {todo("a", "A", 12.5)}},
        ThingsReplyCase{"spacedDue", todoRecord({"A", "a", " \t42 "}), {todo("a", "A", 42)}},
        ThingsReplyCase{"lettersDue", todoRecord({"A", "a", "soon"}), {todo("a", "A")}},
        ThingsReplyCase{"noneInCapitalsIsNotAnOffset", todoRecord({"A", "a", "None"}), {todo("a", "A")}},
        ThingsReplyCase{"lineFeedAroundDueIsNotTrimmed", todoRecord({"A", "a", "42\n"}), {todo("a", "A")}},
        ThingsReplyCase{"partialNumberDue", todoRecord({"A", "a", "42abc"}), {todo("a", "A")}},
        ThingsReplyCase{"nanDue", todoRecord({"A", "a", "nan"}), {todo("a", "A")}},
        ThingsReplyCase{"infinityDue", todoRecord({"A", "a", "-inf"}), {todo("a", "A")}},
        ThingsReplyCase{"hexDue", todoRecord({"A", "a", "0x10"}), {todo("a", "A")}},
        ThingsReplyCase{"overflowingDue", todoRecord({"A", "a", "1e400"}), {todo("a", "A")}},
        ThingsReplyCase{"farthestDueIsNone", todoRecord({"A", "a", "-1e12"}), {todo("a", "A")}},
        ThingsReplyCase{
            "dueShortOfTheFarthest", todoRecord({"A", "a", "999999999999"}), {todo("a", "A", 999'999'999'999)}},
        ThingsReplyCase{"twoPointsDue", todoRecord({"A", "a", "1,5.5"}), {todo("a", "A")}},
        ThingsReplyCase{"blankListName", todoRecord({"A", "a", "none", "  "}), {todo("a", "A")}},
        ThingsReplyCase{"tagAfterLeadingComma",
                        todoRecord({"A", "a", "none", "", ",Home"}),
                        {todo("a", "A", std::nullopt, std::nullopt, "Home")}},
        ThingsReplyCase{"commaBetweenBlanksIsNoTag", todoRecord({"A", "a", "none", "", " , "}), {todo("a", "A")}},
        ThingsReplyCase{"emptyTagField", todoRecord({"A", "a", "none", "", ""}), {todo("a", "A")}}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
