// A task of the store as the program holds it: the two forms of its due date.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/GObjectPointer.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsTaskEntries.h"

namespace nimbrel {
namespace {

struct DueCase {
    const char* due;
    // Seconds since 1970 of the deadline kept.
    std::int64_t expected;
    bool isAllDay;
};

void PrintTo(const DueCase& dueCase, std::ostream* out) {
    *out << dueCase.due;
}

class EdsTaskEntriesTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(EdsTaskEntriesTest, KeepsADueDateAsItsWholeDayAndADueTimeAsSuch) {
    const std::string text = std::string("BEGIN:VTODO\r\nUID:bill\r\nSUMMARY:Pay the bill\r\n") + GetParam().due +
                             "\r\nEND:VTODO\r\n";
    const GObjectPointer<ICalComponent> task{i_cal_component_new_from_string(text.c_str())};
    ASSERT_NE(task, nullptr);
    ICalTimezone* berlin = i_cal_timezone_get_builtin_timezone("Europe/Berlin");
    const TaskListEntry entry = taskListEntry(task.get(), "Home", berlin);
    EXPECT_EQ(entry.due, WallInstant::fromEpoch(Duration::seconds(GetParam().expected)));
    EXPECT_EQ(entry.isDueAllDay, GetParam().isAllDay);
}

INSTANTIATE_TEST_SUITE_P(DueForms, EdsTaskEntriesTest,
                         ::testing::Values(
                             // Due through 2030-06-12 in Berlin: until its midnight, 2030-06-12 22:00 UTC.
                             DueCase{"DUE;VALUE=DATE:20300612", 1'907'532'000, true},
                             DueCase{"DUE:20300612T090000Z", 1'907'485'200, false},
                             DueCase{"DUE;TZID=Europe/Berlin:20300612T090000", 1'907'478'000, false}));

}  // namespace
}  // namespace nimbrel
