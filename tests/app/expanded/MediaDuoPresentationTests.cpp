// The duo card's calendar column: which events it lists, how each reads and what a click does.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "app/calendar/CalendarDate.h"
#include "app/calendar/CalendarEventColor.h"
#include "app/design/DesignTokens.h"
#include "app/expanded/MediaDuoPresentation.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// 10 June 2026, 12:00 in Berlin.
const Date duoNoon{802'778'400};

// Offsets are minutes from noon, negative for the past: -31 with the default 30-minute length runs
// from 11:29 to 11:59 and has therefore ended. The title doubles as the event identifier, so
// events with different titles also have different identifiers.
CalendarContent timed(const char* title, double startMinutes, double lengthMinutes = 30) {
    return {.eventIdentifier = title,
            .title = title,
            .startDate = Date{duoNoon.secondsSinceReferenceDate + startMinutes * 60},
            .endDate = Date{duoNoon.secondsSinceReferenceDate + (startMinutes + lengthMinutes) * 60}};
}

// ICU's calendar constructor adopts the zone that createTimeZone allocates, so only the calendar
// itself needs an owner here.
std::unique_ptr<icu::Calendar> berlinCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    return std::make_unique<icu::GregorianCalendar>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8("Europe/Berlin")), status);
}

// Locale and zone are fixed, so the time texts and the limits of the day do not depend on the
// machine that runs the tests. The source state and the missing calendars keep their defaults. The
// ICU calendar is lent to the call as a raw pointer and dies with this function, while the column
// is returned by value.
MediaDuoCalendarColumn column(const std::vector<CalendarContent>& upcoming, bool useCalendarColor = true) {
    const auto calendar = berlinCalendar();
    return MediaDuoPresentation::calendarColumn(
        {.upcoming = CalendarContentList(upcoming), .now = duoNoon, .useCalendarColor = useCalendarColor},
        calendar.get(), QLocale("en_US"), QTimeZone("Europe/Berlin"));
}

// One day's input and what the column makes of it. The titles are in display order, and an empty
// overflow means that no event was left out. The name becomes part of a GoogleTest name, so it
// holds letters and digits only.
struct ColumnCase {
    std::string name;
    std::vector<CalendarContent> upcoming;
    std::vector<std::string> titles;
    std::string overflow;
};

class MediaDuoColumnTest : public ::testing::TestWithParam<ColumnCase> {};

// Titles and overflow are compared together because they depend on each other: an event that has
// not ended appears either as a row or in the count. Whole vectors are compared, so a wrong order
// fails as well as a wrong choice.
TEST_P(MediaDuoColumnTest, ListsUpToThreeRemainingEventsAndCountsTheRest) {
    const ColumnCase& row = GetParam();
    const MediaDuoCalendarColumn shown = column(row.upcoming);
    std::vector<std::string> titles;
    for (const MediaDuoEventRow& event : shown.rows)
        titles.push_back(event.title.toStdString());
    EXPECT_EQ(titles, row.titles);
    EXPECT_EQ(shown.overflow.toStdString(), row.overflow);
}

// "ExactlyThree" passes its events as C, A, B and expects them by start time, so callers need not
// sort. Ended events are dropped before anything is counted: "FiveWithOneEnded" leaves four, of
// which three are shown and one makes "+1 more". "Five" keeps all its events, and 5 - 3 gives "+2
// more".
INSTANTIATE_TEST_SUITE_P(
    Days, MediaDuoColumnTest,
    ::testing::Values(ColumnCase{"NoEvents", {}, {}, ""},
                      ColumnCase{"OnlyAnEndedOne", {timed("ended a minute ago", -31)}, {}, ""},
                      ColumnCase{"ExactlyThree", {timed("C", 90), timed("A", 10), timed("B", 30)}, {"A", "B", "C"}, ""},
                      ColumnCase{"Five",
                                 {timed("A", 10), timed("B", 30), timed("C", 90), timed("D", 120), timed("E", 180)},
                                 {"A", "B", "C"},
                                 "+2 more"},
                      ColumnCase{"FiveWithOneEnded",
                                 {timed("ended", -31), timed("A", 10), timed("B", 30), timed("C", 90), timed("D", 120)},
                                 {"A", "B", "C"},
                                 "+1 more"}),
    testing_support::CaseName());

// Without rows the column says why: the clear day only once the day was read whole, and named offline when
// read from the store's last copy. With rows, a line names the calendars whose events are missing or
// offline.
TEST(MediaDuoPresentationTest, WithoutRowsTheColumnSaysWhetherTheDayIsClearLoadingOrUnread) {
    using Lines = std::pair<std::string, std::string>;
    const auto calendar = berlinCalendar();
    // Hides the file's function of the same name, because these cases vary the source state and
    // the missing calendars, which that one leaves at their defaults.
    const auto column = [&](CalendarHub::SourceState state, CalendarsMissing missing,
                            std::vector<CalendarContent> upcoming = {}) {
        return MediaDuoPresentation::calendarColumn({.upcoming = CalendarContentList(std::move(upcoming)),
                                                     .state = state,
                                                     .missing = std::move(missing),
                                                     .now = duoNoon},
                                                    calendar.get(), QLocale("en_US"), QTimeZone("Europe/Berlin"));
    };
    // Passes no events, so the column has to fill its headline and detail. The note, which belongs
    // to a column with rows, is checked separately below.
    const auto lines = [&](CalendarHub::SourceState state, CalendarsMissing missing = {}) {
        const MediaDuoCalendarColumn shown = column(state, std::move(missing));
        return Lines{shown.emptyHeadline.toStdString(), shown.emptyDetail.toStdString()};
    };
    EXPECT_EQ(lines(CalendarHub::SourceState::empty), Lines("No events today", "Your day is clear"));
    EXPECT_EQ(lines(CalendarHub::SourceState::loading), Lines("Loading events…", ""));
    // An active source with one calendar still loading must not be taken for a clear day, because
    // that calendar may yet bring events.
    EXPECT_EQ(lines(CalendarHub::SourceState::active, {.loading = "Work"}), Lines("Loading events…", ""));
    EXPECT_EQ(lines(CalendarHub::SourceState::unreadable, {.unread = "Work: Not a directory"}),
              Lines("Calendar could not be read", "Work: Not a directory"));
    // The last copy was read whole, so the headline still says there are no events. Only the
    // detail changes, from the clear day to the offline line.
    EXPECT_EQ(lines(CalendarHub::SourceState::empty, {.offline = "Work"}),
              Lines("No events today", "Offline — showing Work as last synced"));
    // When both reasons apply, they share the detail line, joined by a middle dot, with the unread
    // calendar before the offline one.
    EXPECT_EQ(lines(CalendarHub::SourceState::unreadable, {.unread = "Work: Not a directory", .offline = "Home"}),
              Lines("Calendar could not be read", "Work: Not a directory · Offline — showing Home as last synced"));

    EXPECT_EQ(column(CalendarHub::SourceState::active, {}, {timed("A", 10)}).note, "");
    // Beside rows there is no headline to say that reading failed, so the note itself adds "Could
    // not read" before the same unread text. A calendar still loading is named here too, unlike in
    // the column without rows.
    EXPECT_EQ(column(CalendarHub::SourceState::unreadable, {.unread = "Work: Not a directory", .loading = "Home"},
                     {timed("A", 10)})
                  .note,
              "Could not read Work: Not a directory · Loading Home…");
    EXPECT_EQ(column(CalendarHub::SourceState::active, {.offline = "Work"}, {timed("A", 10)}).note,
              "Offline — showing Work as last synced");
}

// A missing hex stands for an event that carries no colour of its own, which is a different input
// from a text that cannot be read as one.
struct ColourCase {
    std::string name;
    std::optional<std::string> hex;
    bool useCalendarColor;
    RGBAColor expected;
};

class CalendarEventColorTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(CalendarEventColorTest, UsesAReadableCalendarColourOnlyWhileSwitchedOn) {
    CalendarContent event = timed("Standup", 10);
    event.calendarColorHex = GetParam().hex;
    EXPECT_EQ(calendarEventColor(event, GetParam().useCalendarColor), GetParam().expected);
}

// Six hex digits are read with or without the number sign and in either letter case. Everything
// else ends at the timer tint: a wrong length, a word, no colour at all, or a good colour while
// the preference is off.
INSTANTIATE_TEST_SUITE_P(Colours, CalendarEventColorTest,
                         ::testing::Values(ColourCase{"SixDigits", "#34C759", true, RGBAColor::bytes(0x34, 0xC7, 0x59)},
                                           ColourCase{"WithoutNumberSign", "34c759", true,
                                                      RGBAColor::bytes(0x34, 0xC7, 0x59)},
                                           ColourCase{"SwitchedOff", "#34C759", false, DesignTokens::tintTimer},
                                           ColourCase{"FiveDigits", "#34C75", true, DesignTokens::tintTimer},
                                           ColourCase{"AColourName", "green", true, DesignTokens::tintTimer},
                                           ColourCase{"NoColour", std::nullopt, true, DesignTokens::tintTimer}),
                         testing_support::CaseName());

TEST(MediaDuoPresentationTest, RowsReadAsTimeAndTitleAndJoinOrOpenTheCalendar) {
    // Runs from 11:30 to 12:30, so it is under way at noon. An event stays listed until its end,
    // not just until its start.
    CalendarContent meeting = timed("Design review", -30, 60);
    meeting.joinURLString = "https://meet.example.com/abc";
    meeting.calendarColorHex = "#0A84FF";
    // Spans midnight to midnight in Berlin, twelve hours either side of noon. It has neither a
    // join link nor a colour, so its row shows both fallbacks: opening the calendar and the timer
    // tint.
    CalendarContent holiday{.title = "Holiday",
                            .startDate = Date{duoNoon.secondsSinceReferenceDate - 12 * 3600},
                            .endDate = Date{duoNoon.secondsSinceReferenceDate + 12 * 3600},
                            .isAllDay = true};
    // The holiday is passed second but expected as the first row.
    const MediaDuoCalendarColumn shown = column({meeting, holiday});
    // Stops the test here on a wrong count, since the lines below index both rows.
    ASSERT_EQ(shown.rows.size(), 2u);

    const MediaDuoEventRow& all = shown.rows[0];
    EXPECT_EQ(all.accessibleLabel.toStdString(), "All-day, Holiday");
    EXPECT_EQ(all.accessibleHint.toStdString(), "Open Calendar");
    EXPECT_FALSE(all.showsJoinSymbol);
    EXPECT_EQ(all.action, HUDActionKind::openCalendar());
    EXPECT_EQ(all.dotColor, DesignTokens::tintTimer);

    const MediaDuoEventRow& join = shown.rows[1];
    EXPECT_EQ(join.id, meeting.id());
    EXPECT_EQ(join.accessibleLabel.toStdString(), "11:30\u202FAM, Design review");
    EXPECT_EQ(join.accessibleHint.toStdString(), "Join");
    EXPECT_TRUE(join.showsJoinSymbol);
    EXPECT_EQ(join.action, HUDActionKind::joinMeeting("https://meet.example.com/abc"));
    EXPECT_EQ(join.dotColor, RGBAColor::bytes(0x0A, 0x84, 0xFF));
    // The same meeting with calendar colours switched off: its own blue gives way to the tint.
    EXPECT_EQ(column({meeting}, false).rows[0].dotColor, DesignTokens::tintTimer);
}

TEST(MediaDuoPresentationTest, LengthsGrowWithTheMediaScaleOnly) {
    // Each pair is a size scale and the factor m expected from it. The factor follows the scale
    // between 1 and 1.6 and is held at those ends: 0.8 gives 1 and 2.5 gives 1.6. The media column
    // is thus 168 wide at 0.8, 218.4 at 1.3 and 268.8 at 2.5.
    const std::vector<std::pair<double, double>> cases{{0.8, 1}, {1, 1}, {1.3, 1.3}, {1.6, 1.6}, {2.5, 1.6}};
    for (const auto& [sizeScale, m] : cases) {
        const MediaDuoMetrics metrics = MediaDuoPresentation::metrics(sizeScale);
        EXPECT_DOUBLE_EQ(metrics.mediaColumnWidth, 168 * m) << sizeScale;
        EXPECT_DOUBLE_EQ(metrics.separatorVertical, 18 * m) << sizeScale;
        EXPECT_DOUBLE_EQ(metrics.overflowIndent, 11 * m) << sizeScale;
        EXPECT_DOUBLE_EQ(metrics.symbolSize, 8.5 * m) << sizeScale;
    }
}

}  // namespace
}  // namespace nimbrel
