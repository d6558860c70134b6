// The event form's decisions: the proposed times across a quarter hour and midnight, the end that keeps
// the event's length, the calendar chosen, when it may save, why it refuses, and the eleven sentences.
#include <gtest/gtest.h>

#include <vector>

#include "app/design/DesignTokens.h"
#include "app/today/QuickAddPresentation.h"
#include "tests/support/CalendarTestDates.h"

namespace nimbrel {
namespace {

using testing_support::localDate;
using testing_support::zonedCalendar;

// Checks the event form's rules as plain calls on values: each test builds its inputs by hand and
// compares the answer. Times are written as Berlin wall-clock times and handed over as instants,
// so the expected values read like the clock a user sees. A form's state is one QuickAddInputs
// value, which canSave and refusal judge and draft turns into the event to be stored. The tests
// share this one calendar, which serves to build dates.
const std::unique_ptr<icu::Calendar> formBerlin = zonedCalendar("Europe/Berlin");

// Year and month are fixed, so 12 means 12 June 2024. Berlin keeps summer time throughout June, so
// no case crosses a clock change.
Date local(int day, int hour, int minute, double second = 0) {
    return localDate(*formBerlin, 2024, 6, day, hour, minute, second);
}

// The title is built from the id, which is why the menu titles further on read "Calendar w".
// Source title and colour stay unset until a test fills them in.
CalendarDescriptor calendar(std::string id, bool writable = true, bool isDefault = false) {
    return {.id = id, .title = "Calendar " + id, .isWritable = writable, .isDefault = isDefault};
}

TEST(QuickAddPresentationTest, ProposesTheNextQuarterHourForAnHour) {
    struct Case {
        Date now;
        Date start;
    };
    // Rounding goes up and leaves an exact quarter alone: 10:07:30 gives 10:15, 10:15:00 stays,
    // and one second more gives 10:30. From 23:50 the next quarter is 00:00 on the 13th, so the
    // day has to carry over as well.
    const std::vector<Case> cases = {
        {local(12, 10, 7, 30), local(12, 10, 15)},
        {local(12, 10, 15), local(12, 10, 15)},
        {local(12, 10, 15, 1), local(12, 10, 30)},
        {local(12, 23, 50), local(13, 0, 0)},
    };
    for (const Case& c : cases) {
        const Date start = QuickAddPresentation::defaultStart(c.now);
        EXPECT_EQ(start, c.start) << c.now.secondsSinceReferenceDate;
        EXPECT_EQ(QuickAddPresentation::defaultEnd(start).secondsSinceReferenceDate,
                  start.secondsSinceReferenceDate + 3600);
    }
}

TEST(QuickAddPresentationTest, MovingTheStartKeepsTheLengthButAtLeastAMinute) {
    // The arguments are old start, new start and old end. The hour from 10:15 to 11:15 is added to
    // the new start, 14:00, and gives 15:00.
    EXPECT_EQ(QuickAddPresentation::keptEnd(local(12, 10, 15), local(12, 14, 0), local(12, 11, 15)), local(12, 15, 0));
    EXPECT_EQ(QuickAddPresentation::keptEnd(local(12, 10, 15), local(12, 10, 45), local(12, 12, 45)),
              local(12, 13, 15));
    // The old end lies 15 minutes before the old start. That negative length is raised to one
    // minute, so the end lands at 11:01, after the new start.
    EXPECT_EQ(QuickAddPresentation::keptEnd(local(12, 10, 15), local(12, 11, 0), local(12, 10, 0)), local(12, 11, 1));
}

TEST(QuickAddPresentationTest, PrefersTheDefaultCalendarAndKeepsAListedSelection) {
    // "ro" is the default but read-only, so it must drop out before a preference is chosen;
    // otherwise the form would propose a calendar it cannot write to.
    const std::vector<CalendarDescriptor> all = {calendar("ro", false, true), calendar("a"), calendar("b", true, true)};
    const std::vector<CalendarDescriptor> writable = QuickAddPresentation::writableCalendars(all);
    ASSERT_EQ(writable.size(), 2u);
    EXPECT_EQ(QuickAddPresentation::preferredCalendarID(writable), "b");
    // Without a default among the calendars, the first one listed is taken, so the order of the
    // list matters.
    EXPECT_EQ(QuickAddPresentation::preferredCalendarID({calendar("a"), calendar("c")}), "a");
    EXPECT_EQ(QuickAddPresentation::preferredCalendarID({}), std::nullopt);
    EXPECT_EQ(QuickAddPresentation::keptSelection("a", writable), "a");
    // A selection that is no longer listed falls back to the preferred calendar, just as no
    // selection does.
    EXPECT_EQ(QuickAddPresentation::keptSelection("gone", writable), "b");
    EXPECT_EQ(QuickAddPresentation::keptSelection(std::nullopt, writable), "b");
    EXPECT_EQ(QuickAddPresentation::keptSelection("a", {}), std::nullopt);

    CalendarDescriptor account = calendar("w");
    account.sourceTitle = "Work";
    account.colorHex = "#12AB34";
    EXPECT_EQ(QuickAddPresentation::calendarMenuTitle(account), "Calendar w — Work");
    account.sourceTitle = "";
    EXPECT_EQ(QuickAddPresentation::calendarMenuTitle(account), "Calendar w");
    EXPECT_EQ(QuickAddPresentation::selectedCalendarColor("w", {account}), RGBAColor::bytes(0x12, 0xAB, 0x34));
    // Five digits make no colour, so the fallback tint is used instead of a partly read value.
    account.colorHex = "#12AB3";
    EXPECT_EQ(QuickAddPresentation::selectedCalendarColor("w", {account}), DesignTokens::tintTimer);
    EXPECT_EQ(QuickAddPresentation::selectedCalendarColor(std::nullopt, {account}), DesignTokens::tintTimer);
}

TEST(QuickAddPresentationTest, SavesOnlyATitledForwardEventIntoAWritableCalendar) {
    const QuickAddInputs ready{.title = "  Review ",
                               .location = "",
                               .startDate = local(12, 10, 15),
                               .endDate = local(12, 11, 15),
                               .selectedCalendarID = "a",
                               .writableCalendars = {calendar("a")}};
    EXPECT_TRUE(QuickAddPresentation::canSave(ready));
    const CalendarDraft draft = QuickAddPresentation::draft(ready);
    // The draft carries the title as typed, outer spaces included; the form does not trim it here.
    EXPECT_EQ(draft.title, "  Review ");
    EXPECT_EQ(draft.location, "");
    EXPECT_FALSE(draft.isAllDay);
    EXPECT_FALSE(draft.urlString);
    EXPECT_FALSE(draft.timeZoneIdentifier);
    EXPECT_EQ(draft.calendarID, "a");

    struct Case {
        QuickAddInputs inputs;
        CalendarMutationError refusal;
    };
    QuickAddInputs blank = ready;
    // This copy has two faults, a title of nothing but whitespace and no calendar. The expected
    // refusal is emptyTitle, which pins the order: the title is judged before the calendar.
    blank.title = " \n\t";
    blank.writableCalendars.clear();
    QuickAddInputs noCalendar = ready;
    noCalendar.writableCalendars.clear();
    QuickAddInputs backwards = ready;
    // An end equal to the start is refused too; the event must last longer than zero.
    backwards.endDate = backwards.startDate;
    for (const Case& c :
         {Case{blank, CalendarMutationError::emptyTitle}, Case{noCalendar, CalendarMutationError::noWritableCalendar},
          Case{backwards, CalendarMutationError::invalidDateRange}}) {
        EXPECT_FALSE(QuickAddPresentation::canSave(c.inputs));
        EXPECT_EQ(QuickAddPresentation::refusal(c.inputs), c.refusal);
    }
    // The inputs are otherwise ready, so the save under way is the one thing that blocks a second
    // save.
    QuickAddInputs saving = ready;
    saving.isSaving = true;
    EXPECT_FALSE(QuickAddPresentation::canSave(saving));
}

TEST(QuickAddPresentationTest, EachErrorHasItsSentence) {
    using E = CalendarMutationError;
    // The table is kept by hand: a new error code is not checked until it gets a row here. Two
    // codes may share a sentence, as invalidURL and invalidTimeZone do.
    const std::vector<std::pair<E, QString>> sentences = {
        {E::permissionRequired, "Calendar access is required to add events."},
        {E::emptyTitle, "Enter an event title."},
        {E::titleTooLong, "The event title is too long."},
        {E::locationTooLong, "The location is too long."},
        {E::invalidDateRange, "End time must be after start time."},
        {E::invalidURL, "The event details are invalid."},
        {E::invalidTimeZone, "The event details are invalid."},
        {E::calendarUnavailable, "The selected calendar is no longer available."},
        {E::calendarReadOnly, "The selected calendar is read-only."},
        {E::noWritableCalendar, "No writable calendar is available."},
        {E::saveFailed, "The event could not be saved."},
    };
    for (const auto& [error, sentence] : sentences) {
        EXPECT_EQ(QuickAddPresentation::errorMessage(error), sentence) << rawValue(error);
    }
}

}  // namespace
}  // namespace nimbrel
