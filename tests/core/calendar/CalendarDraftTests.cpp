// A new event's draft is validated step by step, and the calendar values read as the settings show them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/calendar/CalendarDescriptor.h"
#include "core/calendar/CalendarDraft.h"
#include "tests/support/CalendarTestDates.h"
#include "tests/support/NonFiniteValues.h"

namespace nimbrel {
namespace {

using testing_support::localDate;
using testing_support::zonedCalendar;
using Error = CalendarMutationError;

// Drafts in these tests start from one valid meeting and change a field or two, so an error can be
// traced to that change. The validator is given the Berlin calendar, which sets where local days
// begin and end.
class CalendarDraftTest : public ::testing::Test {
protected:
    // Must stay declared before the two dates below: members are initialised in declaration order,
    // and both dates dereference this pointer.
    std::unique_ptr<icu::Calendar> berlin = zonedCalendar("Europe/Berlin");
    Date nine = localDate(*berlin, 2024, 6, 12, 9);
    Date ten = localDate(*berlin, 2024, 6, 12, 10);

    CalendarDraft meeting() const { return {.title = "Review", .startDate = nine, .endDate = ten}; }
};

TEST_F(CalendarDraftTest, EachFaultHasItsError) {
    struct Case {
        const char* name;
        CalendarDraft draft;
        Error expected;
    };
    // One visible character made of two code points and eight bytes in UTF-8.
    const std::string emojiWithModifier = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // thumbs up, medium skin tone
    std::vector<Case> cases;
    // Takes a fresh meeting for each case, so an edit never carries over into the next one. The
    // draft is stored by value and validated later, in the loop.
    const auto add = [&](const char* name, auto edit, Error expected) {
        CalendarDraft draft = meeting();
        edit(draft);
        cases.push_back({name, draft, expected});
    };
    add(
        "a blank title", [](CalendarDraft& d) { d.title = " \n\t "; }, Error::emptyTitle);
    add(
        "201 characters", [](CalendarDraft& d) { d.title = std::string(201, 'x'); }, Error::titleTooLong);
    // 201 visible characters are also 402 code points and 1608 bytes, so this title is over the
    // limit of 200 in any of these units.
    add(
        "201 emoji with modifiers",
        [&](CalendarDraft& d) {
            d.title.clear();
            for (int i = 0; i < 201; ++i)
                d.title += emojiWithModifier;
        },
        Error::titleTooLong);
    // Two faults at once fix the order of the checks: the title is judged before the link, and the
    // first fault found is the one returned.
    add(
        "an empty title before a bad link",
        [](CalendarDraft& d) {
            d.title = "";
            d.urlString = "http://example.com";
        },
        Error::emptyTitle);
    // Comparisons such as end <= start are false for a value that is not a number, so an ordering
    // check alone would let this start through.
    add(
        "a start that is not a number", [](CalendarDraft& d) { d.startDate = Date{testing_support::nan}; },
        Error::invalidDateRange);
    // An infinite end does come after its start, so it has to be refused for not being finite
    // rather than for its order.
    add(
        "an infinite end", [](CalendarDraft& d) { d.endDate = Date{testing_support::infinity}; },
        Error::invalidDateRange);
    // A timed event needs a positive length. An all-day draft may have equal dates, as the 23-hour
    // case further down shows.
    add(
        "a timed end equal to its start", [this](CalendarDraft& d) { d.endDate = nine; }, Error::invalidDateRange);
    add(
        "an all-day end day before its start day",
        [this](CalendarDraft& d) {
            d.isAllDay = true;
            d.startDate = ten;
            d.endDate = localDate(*berlin, 2024, 6, 11, 23);
        },
        Error::invalidDateRange);
    // The text is 504 characters as typed and 501 once the blanks are trimmed, so it is too long
    // either way.
    add(
        "501 characters of location", [](CalendarDraft& d) { d.location = "  " + std::string(501, 'l') + " "; },
        Error::locationTooLong);
    add(
        "an http link", [](CalendarDraft& d) { d.urlString = "http://meet.example.com/x"; }, Error::invalidURL);
    // With a single slash after the scheme, the rest is a path and the link names no host.
    add(
        "an https link without a host", [](CalendarDraft& d) { d.urlString = "https:/path/only"; }, Error::invalidURL);
    add(
        "text that is no link", [](CalendarDraft& d) { d.urlString = "meet me there"; }, Error::invalidURL);
    add(
        "an unknown zone", [](CalendarDraft& d) { d.timeZoneIdentifier = "Mars/Olympus_Mons"; },
        Error::invalidTimeZone);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = c.draft.validated(berlin.get());
        // Leaves the test at once on a valid draft, because std::get below would throw if the
        // result held the other alternative.
        ASSERT_TRUE(std::holds_alternative<Error>(result));
        EXPECT_EQ(std::get<Error>(result), c.expected);
    }
}

// Covers what validation changes in an accepted draft: outer blanks go, and an optional text that
// is blank becomes no value instead of an empty string.
TEST_F(CalendarDraftTest, AValidDraftIsTrimmedAndNormalised) {
    CalendarDraft draft = meeting();
    // 203 characters as typed but exactly 200 after trimming, so the limit is inclusive and is
    // applied to the trimmed title.
    draft.title = "  " + std::string(200, 'r') + "\n";
    draft.location = " \t ";
    draft.calendarID = "  work-calendar ";
    // The scheme is matched without regard to case, yet the link keeps the spelling it was typed
    // with.
    draft.urlString = " HTTPS://meet.example.com/abc ";
    draft.timeZoneIdentifier = "  ";
    const auto result = draft.validated(berlin.get());
    ASSERT_TRUE(std::holds_alternative<ValidatedCalendarDraft>(result));
    const auto& valid = std::get<ValidatedCalendarDraft>(result);
    EXPECT_EQ(valid.title, std::string(200, 'r'));
    EXPECT_EQ(valid.location, std::nullopt);
    EXPECT_EQ(valid.calendarID, "work-calendar");
    EXPECT_EQ(valid.url, "HTTPS://meet.example.com/abc");
    EXPECT_EQ(valid.timeZoneIdentifier, std::nullopt);
    EXPECT_EQ(valid.startDate, nine);
    EXPECT_EQ(valid.endDate, ten);

    draft.timeZoneIdentifier = "Asia/Tokyo";
    draft.location = " Room 4 ";
    // No check comes first here: if the draft were refused, std::get would throw
    // std::bad_variant_access and the test would fail that way.
    const auto zoned = std::get<ValidatedCalendarDraft>(draft.validated(berlin.get()));
    EXPECT_EQ(zoned.timeZoneIdentifier, "Asia/Tokyo");
    EXPECT_EQ(zoned.location, "Room 4");
}

// An all-day draft is widened to local midnights, with an exclusive end. The end is the midnight
// that opens the end day, but at least the midnight after the start day: 12 June 09:00 to 17:00
// becomes 12 to 13 June, while an end on 15 June at 15:00 becomes 15 June 00:00.
TEST_F(CalendarDraftTest, AllDayDraftsCoverWholeDays) {
    struct Case {
        const char* name;
        Date start;
        Date end;
        Date expectedStart;
        Date expectedEnd;
    };
    // Berlin's clocks go forward on 31 March 2024, so adding 24 hours to that day's midnight would
    // give 01:00 on 1 April. The expected end is reached by calendar days instead.
    const std::vector<Case> cases{
        {"one day", localDate(*berlin, 2024, 6, 12, 9), localDate(*berlin, 2024, 6, 12, 17),
         localDate(*berlin, 2024, 6, 12), localDate(*berlin, 2024, 6, 13)},
        {"ends at 15:00 three days later", localDate(*berlin, 2024, 6, 12, 9), localDate(*berlin, 2024, 6, 15, 15),
         localDate(*berlin, 2024, 6, 12), localDate(*berlin, 2024, 6, 15)},
        {"the 23-hour day", localDate(*berlin, 2024, 3, 31, 12), localDate(*berlin, 2024, 3, 31, 12),
         localDate(*berlin, 2024, 3, 31), localDate(*berlin, 2024, 4, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarDraft draft{.title = "Off", .startDate = c.start, .endDate = c.end, .isAllDay = true};
        const auto valid = std::get<ValidatedCalendarDraft>(draft.validated(berlin.get()));
        EXPECT_EQ(valid.startDate, c.expectedStart);
        EXPECT_EQ(valid.endDate, c.expectedEnd);
    }
}

// The account title is trimmed and then compared with the calendar's title regardless of case. It
// is appended, trimmed, after a dash only if something is left and it differs.
TEST(CalendarValuesTest, DisplayNameAddsTheAccountOnlyWhenItDiffers) {
    struct Case {
        const char* name;
        std::optional<std::string> sourceTitle;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"no account", std::nullopt, "Work"},
        {"a blank account", " \n", "Work"},
        {"the same apart from case and blanks", "  wORK ", "Work"},
        {"another account", " iCloud ", "Work \u2014 iCloud"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outer parentheses keep the commas inside the braces from being read as extra macro
        // arguments.
        EXPECT_EQ((CalendarDescriptor{.id = "1", .title = "Work", .sourceTitle = c.sourceTitle}.settingsDisplayName()),
                  c.expected);
    }
}

// Reading each name back to its own error also shows that no two errors in the range share a name.
TEST(CalendarValuesTest, MutationErrorsRoundTripThroughTheirRawValues) {
    // Counts upwards from 0 to saveFailed, so an error placed after saveFailed in the enumeration
    // would not be reached until this bound is changed.
    for (int raw = 0; raw <= static_cast<int>(Error::saveFailed); ++raw) {
        const auto error = static_cast<Error>(raw);
        EXPECT_EQ(calendarMutationErrorFromRawValue(rawValue(error)), error) << rawValue(error);
    }
    // The round trip would still pass if a name changed in both directions, so one spelling is
    // pinned here. The lookup is exact: a different capital or an empty string gives no error
    // value.
    EXPECT_EQ(rawValue(Error::calendarReadOnly), "calendarReadOnly");
    EXPECT_EQ(calendarMutationErrorFromRawValue("EmptyTitle"), std::nullopt);
    EXPECT_EQ(calendarMutationErrorFromRawValue(""), std::nullopt);
}

}  // namespace
}  // namespace nimbrel
