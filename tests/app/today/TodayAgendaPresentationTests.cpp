// The agenda's decisions on a hand-set clock: which cells the grid holds, which status row explains an
// empty day, what a chip says and does, and how "New event" waits for calendar access.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/design/DesignTokens.h"
#include "app/today/AgendaRowsPresentation.h"
#include "app/today/TodayAgendaPresentation.h"
#include "tests/support/CalendarTestDates.h"

namespace nimbrel {
namespace {

using testing_support::localDate;
using testing_support::zonedCalendar;
using CalendarState = CalendarHub::SourceState;
using ToggleEffect = AgendaQuickAddToggle::Effect;

// Checks the agenda's rules on values and a clock set by hand: the cells of the grid, the status
// row, the look of an event chip, and the toggle behind "New event". The grid is computed from a
// list of events, an optional next event and the current moment, and drops events that have ended
// by itself. The chip is worked out separately for one event, with locale and zone passed in so
// its text does not depend on the machine. The toggle is the one part with state: it remembers an
// open form and a wait for access between calls.
const std::unique_ptr<icu::Calendar> agendaBerlin = zonedCalendar("Europe/Berlin");
// The same zone as the ICU calendar, in the type the chip's text needs. Keep the two alike: the
// grid splits days by one and the labels print hours by the other.
const QTimeZone agendaZone("Europe/Berlin");
// The expected labels are US English, with a 12-hour clock and AM or PM, so the locale is fixed
// instead of taken from the system.
const QLocale agendaLocale(QLocale::English, QLocale::UnitedStates);

// The day comes last here and defaults to the 12th, so at(8, 0, 0, 13) is 08:00 on the 13th.
Date at(int hour, int minute = 0, double second = 0, int day = 12) {
    return localDate(*agendaBerlin, 2024, 6, day, hour, minute, second);
}

// The id also serves as the title, and the default length is half an hour: an event at 10:00 ends
// at 10:30.
CalendarContent event(const std::string& id, Date start, double length = 1800) {
    return {.eventIdentifier = id,
            .title = id,
            .startDate = start,
            .endDate = Date{start.secondsSinceReferenceDate + length}};
}

// Events start a minute apart, which gives them a definite order. Twenty of them from 10:00 end
// with one at 10:19, all still ahead of a clock at 9:00.
std::vector<CalendarContent> eventsFrom(int count, Date start) {
    std::vector<CalendarContent> events;
    for (int index = 0; index < count; ++index) {
        events.push_back(event("e" + std::to_string(index), Date{start.secondsSinceReferenceDate + 60.0 * index}));
    }
    return events;
}

// Keeps the part of a cell's id before the first dot, so "overflow.14" becomes "overflow". An id
// without a dot is kept whole, since substr then runs to the end.
std::vector<std::string> ids(const AgendaGrid& grid) {
    std::vector<std::string> cells;
    for (const AgendaCell& cell : grid.cells)
        cells.push_back(cell.id().substr(0, cell.id().find('.')));
    return cells;
}

TEST(TodayAgendaPresentationTest, GridHoldsSixChipsThenOverflowAndStartsTheNextDayOnARowOfItsOwn) {
    const Date now = at(9);
    const CalendarContent tomorrow = event("t", at(8, 0, 0, 13));
    struct Case {
        int remaining;
        bool nextDay;
        std::vector<std::string> cells;
    };
    // Six chips are the limit: with 6 events there is no overflow cell, with 7 there is one. A
    // spacer comes before the next day when the cells so far would leave a row half filled: date
    // and two events make 3 cells, so one spacer brings them to 4. After 2 or 8 cells none is
    // needed, and after the date alone the next day follows directly.
    const std::vector<Case> cases = {
        {0, false, {"date"}},
        {6, false, {"date", "event", "event", "event", "event", "event", "event"}},
        {7, false, {"date", "event", "event", "event", "event", "event", "event", "overflow"}},
        {0, true, {"date", "next"}},
        {1, true, {"date", "event", "next"}},
        {2, true, {"date", "event", "event", "spacer", "next"}},
        {20, true, {"date", "event", "event", "event", "event", "event", "event", "overflow", "next"}},
    };
    for (const Case& c : cases) {
        const std::optional<CalendarContent> next = c.nextDay ? std::optional(tomorrow)
                                                              : std::optional<CalendarContent>();
        const AgendaGrid grid = TodayAgendaPresentation::grid(CalendarContentList(eventsFrom(c.remaining, at(10))),
                                                              next, now, agendaBerlin.get());
        EXPECT_EQ(ids(grid), c.cells) << c.remaining << " events, next day " << c.nextDay;
        // The limit applies to the cells; the list of remaining events keeps them all.
        EXPECT_EQ(grid.remaining.size(), static_cast<std::size_t>(c.remaining));
    }
    const std::vector<CalendarContent> twenty = eventsFrom(20, at(10));
    const AgendaGrid many =
        TodayAgendaPresentation::grid(CalendarContentList(twenty), std::nullopt, now, agendaBerlin.get());
    // The overflow cell's id carries the number hidden: 20 events less 6 chips leaves 14.
    EXPECT_EQ(many.cells.back().id(), "overflow.14");
    EXPECT_EQ(many.cells[1].id(), "event." + twenty[0].id());
}

TEST(TodayAgendaPresentationTest, TheNextEventLaterTodayIsNoNextDayCellAndAnEndedEventLeaves) {
    // The same event is passed in the list and as the next one. It must appear once, since a next
    // event on the current day is already among the chips.
    const CalendarContent later = event("later", at(15));
    const AgendaGrid today = TodayAgendaPresentation::grid({later}, later, at(9), agendaBerlin.get());
    EXPECT_EQ(ids(today), (std::vector<std::string>{"date", "event"}));
    // Midnight is tomorrow already.
    const CalendarContent midnight = event("midnight", at(0, 0, 0, 13));
    EXPECT_EQ(ids(TodayAgendaPresentation::grid({}, midnight, at(23, 59), agendaBerlin.get())),
              (std::vector<std::string>{"date", "next"}));
    // One second after its end an event is gone, without any new list from the hub.
    const CalendarContent ended = event("ended", at(8), 3600);
    EXPECT_TRUE(
        TodayAgendaPresentation::grid({ended}, std::nullopt, at(9, 0, 1), agendaBerlin.get()).remaining.empty());
}

TEST(TodayAgendaPresentationTest, StatusRowFollowsTheSourceState) {
    // Asked with the state alone, nothing is said about missing calendars or listed events; the
    // next test adds both.
    const auto disabled = TodayAgendaPresentation::status(CalendarState::disabled);
    ASSERT_TRUE(disabled);
    EXPECT_EQ(disabled->text, "Off");
    EXPECT_EQ(disabled->actionTitle, "Sources");
    EXPECT_EQ(disabled->action, AgendaStatusAction::openSourcesSettings);
    // Loading offers no button: there is nothing for the user to do but wait.
    const auto loading = TodayAgendaPresentation::status(CalendarState::loading);
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->isLoading);
    EXPECT_FALSE(loading->actionTitle);
    EXPECT_FALSE(loading->action);
    const auto permission = TodayAgendaPresentation::status(CalendarState::needsPermission);
    ASSERT_TRUE(permission);
    EXPECT_EQ(permission->actionTitle, "Grant Access");
    EXPECT_EQ(permission->tint, DesignTokens::tintWarning);
    EXPECT_EQ(permission->action, AgendaStatusAction::requestCalendarAccess);
    // Refused access is a calendar store that does not answer: no settings of the desktop bring it back.
    const auto denied = TodayAgendaPresentation::status(CalendarState::denied);
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->text, "Calendars unavailable");
    EXPECT_FALSE(denied->action);
    EXPECT_FALSE(denied->actionTitle);
    // The store answers in both of these states, so no row is needed, with or without events.
    EXPECT_FALSE(TodayAgendaPresentation::status(CalendarState::active));
    EXPECT_FALSE(TodayAgendaPresentation::status(CalendarState::empty));
}

// A calendar missing from the events is named under them, or in place of the clear day: one that could
// not be read with why, one still being read as loading, one shown from the store's last copy as offline;
// with events and none missing, nothing is said, unless they are the last read of a store now away.
TEST(TodayAgendaPresentationTest, StatusRowNamesTheCalendarsMissingWithOrWithoutEvents) {
    struct Case {
        const char* name;
        CalendarState state;
        CalendarsMissing missing;
        bool listsEvents;
        std::optional<QString> text;
        bool isLoading = false;
    };
    // Messages are joined in a fixed order, unread before loading before offline, with a dot
    // between them. A row counts as loading when something is being read and nothing was
    // unreadable: loading with offline still does, unread with loading does not. A named calendar
    // replaces the general "Collecting…". For the denied state the events listed are old, so the
    // row appears even though no calendar is named as missing.
    const std::vector<Case> cases{
        {"unread",
         CalendarState::unreadable,
         {.unread = "Work: Not a directory"},
         true,
         "Could not read Work: Not a directory"},
        {"unread and loading",
         CalendarState::unreadable,
         {.unread = "Work: Not a directory", .loading = "Home"},
         false,
         "Could not read Work: Not a directory · Loading Home…"},
        {"loading beside events",
         CalendarState::active,
         {.loading = "Work and 1 more"},
         true,
         "Loading Work and 1 more…",
         true},
        {"loading in place of the clear day", CalendarState::active, {.loading = "Work"}, false, "Loading Work…", true},
        {"loading before any event", CalendarState::loading, {.loading = "Work"}, false, "Loading Work…", true},
        {"the store starting", CalendarState::loading, {}, false, "Collecting…", true},
        {"offline beside events",
         CalendarState::active,
         {.offline = "Work"},
         true,
         "Offline — showing Work as last synced"},
        {"offline on a clear day",
         CalendarState::empty,
         {.offline = "Work and 1 more"},
         false,
         "Offline — showing Work and 1 more as last synced"},
        {"unread and offline",
         CalendarState::unreadable,
         {.unread = "Work: Not a directory", .offline = "Home"},
         true,
         "Could not read Work: Not a directory · Offline — showing Home as last synced"},
        {"loading and offline",
         CalendarState::active,
         {.loading = "Work", .offline = "Home"},
         true,
         "Loading Work… · Offline — showing Home as last synced",
         true},
        {"events, none missing", CalendarState::active, {}, true, std::nullopt},
        {"the store away under its last read", CalendarState::denied, {}, true, "Calendars unavailable"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::optional<AgendaStatus> status =
            TodayAgendaPresentation::status(row.state, row.missing, row.listsEvents);
        // Must hold before the text is compared, as both sides are dereferenced after it. The row
        // that expects no status ends at the following line.
        ASSERT_EQ(status.has_value(), row.text.has_value());
        if (!status) continue;
        EXPECT_EQ(status->text, *row.text);
        EXPECT_EQ(status->isLoading, row.isLoading);
        // The tint goes with the loading flag: a quiet colour while waiting, the warning colour
        // for a message that reports a problem.
        EXPECT_EQ(status->tint, row.isLoading ? DesignTokens::textTertiary : DesignTokens::tintWarning);
    }
}

TEST(TodayAgendaPresentationTest, ChipShowsRelativeTimeOnlyWithinTheHourBeforeATimedStart) {
    const Date now = at(9);
    // Starts at midnight and lasts a full day, so at 9:00 it is already running. The all-day flag
    // has to win over the time range that a running event would otherwise show.
    CalendarContent allDay = event("holiday", at(0), 86'400);
    allDay.isAllDay = true;
    struct Case {
        CalendarContent event;
        QString label;
    };
    // Minutes are rounded up: 900 seconds is 15 minutes, 901 is 16. The hour itself still counts
    // as near, so 3600 seconds reads "in 1 hour" and one second more switches to the time range.
    // An event already running shows its range as well. The space before AM is the narrow no-break
    // one, U+202F; an ordinary space would not match.
    const std::vector<Case> cases = {
        {event("soon", at(9, 15)), "in 15 min"},
        {event("at 900 s", Date{now.secondsSinceReferenceDate + 900}), "in 15 min"},
        {event("at 901 s", Date{now.secondsSinceReferenceDate + 901}), "in 16 min"},
        {event("hour", at(10)), "in 1 hour"},
        {event("hour and a second", at(10, 0, 1)), QString::fromUtf8("10:00\u202FAM–10:30\u202FAM")},
        {event("running", at(8, 30)), QString::fromUtf8("8:30\u202FAM–9:00\u202FAM")},
        {allDay, "All-day"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AgendaRowsPresentation::timeLabel(c.event, now, agendaLocale, agendaZone), c.label)
            << *c.event.eventIdentifier;
    }
}

TEST(TodayAgendaPresentationTest, ChipJoinsAMeetingOrOpensTheCalendarInTheEventsColour) {
    CalendarContent meeting = event("standup", at(10));
    meeting.joinURLString = "https://meet.example.com/abc";
    meeting.calendarColorHex = "#336699";
    // The start is exactly an hour away, so the relative label applies, and the same text returns
    // in the tooltip and the accessible label.
    const AgendaEventChipLook joins = AgendaRowsPresentation::eventChip(meeting, at(9), true, agendaLocale, agendaZone);
    EXPECT_EQ(joins.action, HUDActionKind::joinMeeting("https://meet.example.com/abc"));
    EXPECT_TRUE(joins.showsJoinSymbol);
    EXPECT_EQ(joins.color, RGBAColor::bytes(0x33, 0x66, 0x99));
    EXPECT_EQ(joins.accessibleHint, "Join");
    EXPECT_EQ(joins.toolTip, "standup\nin 1 hour\nJoin");
    EXPECT_EQ(joins.accessibleLabel, "in 1 hour, standup");

    // Without a join link the chip opens the calendar, and a colour that cannot be read gives way
    // to the default tint.
    CalendarContent plain = event("focus", at(10));
    plain.calendarColorHex = "#33669";  // five digits
    const AgendaEventChipLook opens = AgendaRowsPresentation::eventChip(plain, at(9), true, agendaLocale, agendaZone);
    EXPECT_EQ(opens.action, HUDActionKind::openCalendar());
    EXPECT_FALSE(opens.showsJoinSymbol);
    EXPECT_EQ(opens.color, DesignTokens::tintTimer);
    EXPECT_EQ(opens.accessibleHint, "Open Calendar");
    meeting.joinURLString.reset();
    // The colour in this event is still valid. It is the third argument, now false, that keeps it
    // from being used.
    EXPECT_EQ(AgendaRowsPresentation::eventChip(meeting, at(9), false).color, DesignTokens::tintTimer);
}

TEST(TodayAgendaPresentationTest, OutsideTextBecomesOneBoundedLine) {
    // The limit counts UTF-16 units, as QString::size does: 10,000 letters come down to 400.
    const std::string huge(10'000, 'x');
    EXPECT_EQ(AgendaRowsPresentation::oneLine(huge).size(), 400);
    // Markup is kept as plain characters, not removed or interpreted, while the line break and the
    // tab each become a space.
    EXPECT_EQ(AgendaRowsPresentation::oneLine("<b>Plan</b>\nreview\tnow"), "<b>Plan</b> review now");
    // A character outside the basic plane is never cut in half.
    std::string emoji;
    // Each of these characters takes four bytes in UTF-8 but two units in a QString, so 300 of
    // them make 600 units and the limit is reached. If the last unit were a high surrogate, its
    // pair would have been split.
    for (int index = 0; index < 300; ++index)
        emoji += "\xF0\x9F\x93\x85";
    const QString line = AgendaRowsPresentation::oneLine(emoji);
    EXPECT_EQ(line.size(), 400);
    EXPECT_FALSE(line.back().isHighSurrogate());
}

TEST(TodayAgendaPresentationTest, SizesFollowTheScaleKeptWithinItsRange) {
    // The factor is held between 0.8 and 1.6. NaN needs its own care, because every ordered
    // comparison with it is false and a plain clamp would let it through into the sizes; it
    // becomes the lower bound.
    EXPECT_EQ(AgendaRowsPresentation::sizeFactor(0.5), 0.8);
    EXPECT_EQ(AgendaRowsPresentation::sizeFactor(std::numeric_limits<double>::quiet_NaN()), 0.8);
    EXPECT_EQ(AgendaRowsPresentation::sizeFactor(1.2), 1.2);
    EXPECT_EQ(AgendaRowsPresentation::sizeFactor(3), 1.6);
    // The base height is 36, so the largest factor gives 57.6. The comparison allows for rounding
    // in the product.
    EXPECT_DOUBLE_EQ(AgendaRowsPresentation::metrics(1.6).chipMinHeight, 36 * 1.6);
}

TEST(AgendaQuickAddToggleTest, NewEventWaitsForAccessAndForgetsItWhenRefused) {
    AgendaQuickAddToggle granted;
    // Without permission the form stays closed. The toggle asks for access and remembers the wish,
    // to be settled later by sourceStateChanged.
    EXPECT_EQ(granted.toggle(CalendarState::needsPermission, false), ToggleEffect::requestCalendarAccess);
    EXPECT_TRUE(granted.awaitsAuthorization());
    EXPECT_FALSE(granted.formIsOpen());
    granted.sourceStateChanged(CalendarState::needsPermission);  // the request was dismissed: still waiting
    granted.sourceStateChanged(CalendarState::loading);
    EXPECT_FALSE(granted.formIsOpen());
    // An empty calendar is a readable one, so access has arrived: the form opens without a second
    // press, and the wait is over.
    granted.sourceStateChanged(CalendarState::empty);
    EXPECT_TRUE(granted.formIsOpen());
    EXPECT_FALSE(granted.awaitsAuthorization());

    AgendaQuickAddToggle refused;
    refused.toggle(CalendarState::needsPermission, false);
    // The refusal clears the wish. When the store becomes active later, the form must not open by
    // surprise for a press the user made long before.
    refused.sourceStateChanged(CalendarState::denied);
    refused.sourceStateChanged(CalendarState::active);
    EXPECT_FALSE(refused.formIsOpen());
}

TEST(AgendaQuickAddToggleTest, NewEventByStateAndCancelThroughTheTextEntry) {
    struct Case {
        CalendarState state;
        ToggleEffect effect;
        bool opens;
        // Without the store no button is shown.
        bool offered = true;
    };
    // A fresh toggle is used for each state, so no result leans on an earlier press. Only the
    // states with a readable store open the form; loading does nothing and leaves no wish behind,
    // unlike needsPermission.
    for (const Case& c : {Case{CalendarState::disabled, ToggleEffect::openSourcesSettings, false},
                          Case{CalendarState::loading, ToggleEffect::none, false},
                          Case{CalendarState::denied, ToggleEffect::none, false, false},
                          Case{CalendarState::active, ToggleEffect::none, true},
                          Case{CalendarState::empty, ToggleEffect::none, true}}) {
        AgendaQuickAddToggle toggle;
        EXPECT_EQ(AgendaQuickAddToggle::isOffered(c.state), c.offered) << static_cast<int>(c.state);
        EXPECT_EQ(toggle.toggle(c.state, false), c.effect) << static_cast<int>(c.state);
        EXPECT_EQ(toggle.formIsOpen(), c.opens);
        EXPECT_FALSE(toggle.awaitsAuthorization());
    }
    AgendaQuickAddToggle open;
    open.toggle(CalendarState::active, false);
    // While a field is edited the store's cancel closes the form.
    EXPECT_EQ(open.toggle(CalendarState::active, true), ToggleEffect::cancelTextEntry);
    EXPECT_TRUE(open.formIsOpen());
    open.formClosed();
    EXPECT_FALSE(open.formIsOpen());
    // Reopened with no field being edited, a second press closes the form directly and asks
    // nothing of the caller.
    open.toggle(CalendarState::active, false);
    EXPECT_EQ(open.toggle(CalendarState::active, false), ToggleEffect::none);
    EXPECT_FALSE(open.formIsOpen());
    // The third condition is enough by itself to show the controls; with none of the three they
    // are hidden.
    EXPECT_TRUE(TodayAgendaPresentation::controlsShown(false, false, true));
    EXPECT_FALSE(TodayAgendaPresentation::controlsShown(false, false, false));
}

}  // namespace
}  // namespace nimbrel
