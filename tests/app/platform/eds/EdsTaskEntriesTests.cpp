// A task of the store as the program holds it: the forms of its due date, each kept as what it says, none
// read in a zone of its own choosing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsTaskEntries.h"
#include "platform/gio/GObjectPointer.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using std::chrono::local_days;
using std::chrono::local_seconds;

const local_days june12(std::chrono::year(2030) / 6 / 12);

using testing_support::PrintTo;

struct DueCase {
    const char* name;
    const char* due;
    TaskListDue expected;
};

class EdsTaskEntriesTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(EdsTaskEntriesTest, KeepsADueDateAsADateAndADueTimeAsWhatItNames) {
    const std::string text = std::string("BEGIN:VTODO\r\nUID:bill\r\nSUMMARY:Pay the bill\r\n") + GetParam().due +
                             "\r\nEND:VTODO\r\n";
    const GObjectPointer<ICalComponent> task{i_cal_component_new_from_string(text.c_str())};
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(taskListEntry(task.get(), "Home").due, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    DueForms, EdsTaskEntriesTest,
    ::testing::Values(DueCase{"date", "DUE;VALUE=DATE:20300612", june12},
                      // 09:00 UTC.
                      DueCase{"timeInUTC", "DUE:20300612T090000Z",
                              WallInstant::fromEpoch(Duration::seconds(1'907'485'200))},
                      // 09:00 in Berlin, 07:00 UTC.
                      DueCase{"timeInAKnownZone", "DUE;TZID=Europe/Berlin:20300612T090000",
                              WallInstant::fromEpoch(Duration::seconds(1'907'478'000))},
                      // 09:00 wherever the person is; so too in a zone the library does not know.
                      DueCase{"timeWithoutAZone", "DUE:20300612T090000", local_seconds(june12) + std::chrono::hours(9)},
                      DueCase{"timeInAnUnknownZone", "DUE;TZID=/example.org/Nowhere:20300612T090000",
                              local_seconds(june12) + std::chrono::hours(9)}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
