/*
 * Checks what the overview page shows for given calendar, task and shelf inputs at one fixed
 * moment. The calendar section is one of three kinds, a leading event, a loading row or a card
 * with an explanation, and most calendar tests build it through one helper and then pick out the
 * kind they expect. Tables of cases cover the choice between those kinds, the leading event's
 * status and Join button, and the links to other pages. The remaining tests cover captions, the
 * header date and button sizes.
 */
#include "app/now/NowOverviewPresentation.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/calendar/CalendarGlanceFormatter.h"

#include "tests/app/calendar/CalendarTestValues.h"
#include "tests/support/CalendarTestDates.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using namespace calendar_test_values;
using SourceState = CalendarHub::SourceState;
using testing_support::PrintTo;

// Locale and time zone are fixed, so that expected texts such as "Dec 14, 2026" do not depend on
// the machine that runs the tests.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QTimeZone utcZone = QTimeZone::utc();
// Sunday 13 December 2026, 10:00 UTC.
const Date now = utc(2026, 12, 13, 10);
// Variables at this level are set up from top to bottom, and `begun` and `inAMinute` further down
// call meeting() while that happens. This link and `now` therefore have to stay above them.
const std::string meetingLink = "https://meet.example.com/abc";

// The calendar is lent for the call as a raw pointer and freed on return; the section comes back
// by value.
NowCalendarSection sectionOf(const NowOverviewInputs& inputs) {
    const std::unique_ptr<icu::Calendar> calendar = testing_support::zonedCalendar("UTC");
    return NowOverviewPresentation::calendarSection(inputs, calendar.get(), english, utcZone);
}

// The section's part of that kind, if it is one.
template <typename Part>
std::optional<Part> partOf(const NowOverviewInputs& inputs) {
    // The section is a local, so the part found in it is copied out before it goes. A section of
    // another kind gives none, which is why the callers' ASSERT_TRUE also checks the kind.
    const NowCalendarSection section = sectionOf(inputs);
    if (const Part* part = std::get_if<Part>(&section)) return *part;
    return std::nullopt;
}

// Both arguments are seconds: the start counted from `now`, then the length, not the end.
// meeting(-600, 1800) runs from 09:50 to 10:20, and meeting(60, 600) from 10:01 to 10:11.
CalendarContent meeting(double startsIn, double lasts) {
    CalendarContent content = event("Design review", plus(now, startsIn), plus(now, startsIn + lasts));
    content.joinURLString = meetingLink;
    return content;
}

// One calendar state and the card expected for it. An empty button title goes with no action: the
// card then offers nothing to press.
struct StateCase {
    const char* name;
    SourceState state;
    const char* symbol;
    const char* title;
    const char* button;
    std::optional<NowCalendarCardAction> action;
};

class NowOverviewStateCardTests : public ::testing::TestWithParam<StateCase> {};

TEST_P(NowOverviewStateCardTests, EachStateWithoutEventsExplainsItselfAndOffersItsRemedy) {
    const StateCase& row = GetParam();
    // No events are given, neither for today nor a next one, so the state alone decides the card.
    const std::optional<NowCalendarStateCard> card =
        partOf<NowCalendarStateCard>({.calendarState = row.state, .now = now});
    ASSERT_TRUE(card);
    EXPECT_EQ(card->symbol, row.symbol);
    EXPECT_EQ(card->title, row.title);
    EXPECT_EQ(card->buttonTitle, row.button);
    EXPECT_EQ(card->action, row.action);
}

// The first two rows share a title, so their symbol, button and action are what tell them apart.
INSTANTIATE_TEST_SUITE_P(
    States, NowOverviewStateCardTests,
    ::testing::Values(StateCase{"disabled", SourceState::disabled, "calendar.badge.plus", "Your day at a glance",
                                "Connect", NowCalendarCardAction::openCalendarSwitch},
                      StateCase{"needsPermission", SourceState::needsPermission, "checkmark.shield",
                                "Your day at a glance", "Grant Access", NowCalendarCardAction::requestCalendarAccess},
                      // A calendar store that is not running: nothing a button could do brings it back.
                      StateCase{"denied", SourceState::denied, "calendar.badge.exclamationmark",
                                "Calendars unavailable", "", std::nullopt},
                      StateCase{"emptyDay", SourceState::empty, "checkmark.circle", "Your day is clear", "Calendar",
                                NowCalendarCardAction::showToday}),
    testing_support::CaseName());

// A calendar that could not be read says so with its reason, never that the day is clear; the events of
// the calendars that were read still lead, with a line under them naming what is missing. A calendar still
// being read is named so too, and without an event to lead the day is loading, not clear. A calendar shown
// from the store's last copy is named offline under the event, or under the clear day. The last read of a
// store now away leads under a line that says the calendars are unavailable.
TEST(NowOverviewPresentationTests, AMissingCalendarIsNamedUnderTheEventThatLeadsElseExplained) {
    const std::optional<NowCalendarStateCard> card =
        partOf<NowCalendarStateCard>({.calendarState = SourceState::unreadable,
                                      .missingCalendars = {.unread = "Work: the calendar service could not be started"},
                                      .now = now});
    ASSERT_TRUE(card);
    EXPECT_EQ(card->title, "Calendar could not be read");
    EXPECT_EQ(card->detail, "Work: the calendar service could not be started");
    EXPECT_EQ(card->action, std::nullopt);

    // The same state as above, but with an event to show: the event takes the card's place and the
    // failure moves to its note.
    const std::optional<NowEventHero> unread =
        partOf<NowEventHero>({.calendarState = SourceState::unreadable,
                              .missingCalendars = {.unread = "Work: Not a directory"},
                              .upcoming = {meeting(60, 600)},
                              .now = now});
    ASSERT_TRUE(unread);
    // The note needs the words "Could not read" because it stands alone under an event. The card
    // above gives the bare reason, as its title already says what went wrong.
    EXPECT_EQ(unread->note, "Could not read Work: Not a directory");
    // The event comes in as `next` and began ten minutes ago, so it may lead although Work is
    // still loading.
    const std::optional<NowEventHero> loading = partOf<NowEventHero>({.calendarState = SourceState::active,
                                                                      .missingCalendars = {.loading = "Work"},
                                                                      .next = meeting(-600, 1800),
                                                                      .now = now});
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->note, "Loading Work…");
    // With nothing missing the note is empty.
    EXPECT_EQ(
        partOf<NowEventHero>({.calendarState = SourceState::active, .upcoming = {meeting(60, 600)}, .now = now})->note,
        "");
    // The state says active, yet with no event to lead and Work still loading the result is the
    // loading row, not the clear day.
    EXPECT_TRUE(std::holds_alternative<NowCalendarLoading>(sectionOf(
        {.calendarState = SourceState::active, .missingCalendars = {.loading = "Work"}, .upcoming = {}, .now = now})));

    const std::optional<NowEventHero> offline = partOf<NowEventHero>({.calendarState = SourceState::active,
                                                                      .missingCalendars = {.offline = "Work"},
                                                                      .upcoming = {meeting(60, 600)},
                                                                      .now = now});
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->note, "Offline — showing Work as last synced");
    // The offline line replaces the usual "No events today" as the card's detail, while the title
    // still calls the day clear.
    const std::optional<NowCalendarStateCard> clear = partOf<NowCalendarStateCard>(
        {.calendarState = SourceState::empty, .missingCalendars = {.offline = "Work and 1 more"}, .now = now});
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->title, "Your day is clear");
    EXPECT_EQ(clear->detail, "Offline — showing Work and 1 more as last synced");
    // With both kinds of trouble and no event, one detail line carries both: the read failure
    // first, then the offline calendar, joined by a middle dot.
    const std::optional<NowCalendarStateCard> unreadAndOffline =
        partOf<NowCalendarStateCard>({.calendarState = SourceState::unreadable,
                                      .missingCalendars = {.unread = "Work: Not a directory", .offline = "Home"},
                                      .now = now});
    ASSERT_TRUE(unreadAndOffline);
    EXPECT_EQ(unreadAndOffline->detail, "Work: Not a directory · Offline — showing Home as last synced");
    // Without events this state gives the "Calendars unavailable" card. With one, the same words
    // become the note under it, although no calendar is listed as missing.
    const std::optional<NowEventHero> away =
        partOf<NowEventHero>({.calendarState = SourceState::denied, .upcoming = {meeting(60, 600)}, .now = now});
    ASSERT_TRUE(away);
    EXPECT_EQ(away->note, "Calendars unavailable");
}

// Which part the calendar section is.
enum class SectionKind { hero, loadingRow, card };

// Whatever is neither an event nor the loading row counts as a card, so a new kind of section
// would need its own line here.
SectionKind kindOf(const NowCalendarSection& section) {
    if (std::holds_alternative<NowEventHero>(section)) return SectionKind::hero;
    if (std::holds_alternative<NowCalendarLoading>(section)) return SectionKind::loadingRow;
    return SectionKind::card;
}

// One event offered under a given state and set of missing calendars, with the kind of section
// that should result.
struct LeadWhileLoadingCase {
    const char* name;
    SourceState state;
    CalendarsMissing missing;
    // The day's one event, as today's list holds it or as the hub's next one (on a later day).
    CalendarContent event;
    bool asNext;
    SectionKind shown;
};

class NowOverviewLeadWhileLoadingTests : public ::testing::TestWithParam<LeadWhileLoadingCase> {};

// A calendar still being read may hold an event that starts at any moment from now, so while one is,
// an event that has not begun is never called up next: the loading row (or the card of a calendar that
// could not be read) shows in its place. An event that has begun is happening now whatever that calendar
// holds, and leads with the loading note under it. With every calendar read, any event leads.
TEST_P(NowOverviewLeadWhileLoadingTests, OnlyAnEventThatHasBegunLeadsWhileACalendarMayHoldAnEarlierOne) {
    const LeadWhileLoadingCase& row = GetParam();
    NowOverviewInputs inputs{.calendarState = row.state, .missingCalendars = row.missing, .now = now};
    // Fills one of the two fields and leaves the other empty, so the event can reach the section
    // by a single route.
    if (row.asNext) {
        inputs.next = row.event;
    } else {
        inputs.upcoming = {row.event};
    }
    const NowCalendarSection section = sectionOf(inputs);
    EXPECT_EQ(kindOf(section), row.shown);
    // Runs just for the rows that expect an event to lead; the kind check above has already
    // covered the others. The note must equal the formatter's label for the same missing
    // calendars, for example "Loading Personal…" when Personal is loading.
    if (const NowEventHero* hero = std::get_if<NowEventHero>(&section)) {
        EXPECT_EQ(hero->event, row.event);
        EXPECT_EQ(hero->note, CalendarGlanceFormatter::missingLabel(row.missing));
    }
}

const CalendarsMissing loadingPersonal{.loading = "Personal"};
// Runs from 09:50 to 10:20, so it is under way at `now`.
const CalendarContent begun = meeting(-600, 1800);
// Starts at 10:01: even a start this close counts as not begun.
const CalendarContent inAMinute = meeting(60, 1800);
const CalendarContent thisEvening = event("Dinner", utc(2026, 12, 13, 19), utc(2026, 12, 13, 21));
// Began at midnight, ten hours before `now`, yet the table treats it as not begun: while a
// calendar loads, an all-day event is held back like one still to come.
const CalendarContent allDay = event("Holiday", utc(2026, 12, 13, 0), utc(2026, 12, 14, 0), true);
const CalendarContent tomorrowMorning = event("Standup", utc(2026, 12, 14, 9), utc(2026, 12, 14, 9, 15));

// The rows pair the same events with and without a loading calendar. This evening's dinner gives
// the loading row while Personal loads, and leads once everything is read. If another calendar
// could not be read as well, the card wins over the loading row. An offline calendar holds nothing
// back: its last copy is already there, so the dinner leads with the offline note. The `next` rows
// show that the rule is the same for an event outside today's list.
INSTANTIATE_TEST_SUITE_P(
    Events, NowOverviewLeadWhileLoadingTests,
    ::testing::Values(
        LeadWhileLoadingCase{"begunWhileLoading", SourceState::active, loadingPersonal, begun, false,
                             SectionKind::hero},
        LeadWhileLoadingCase{"inAMinuteWhileLoading", SourceState::active, loadingPersonal, inAMinute, false,
                             SectionKind::loadingRow},
        LeadWhileLoadingCase{"thisEveningWhileLoading", SourceState::active, loadingPersonal, thisEvening, false,
                             SectionKind::loadingRow},
        LeadWhileLoadingCase{"allDayWhileLoading", SourceState::active, loadingPersonal, allDay, false,
                             SectionKind::loadingRow},
        LeadWhileLoadingCase{"nextTomorrowWhileLoading", SourceState::empty, loadingPersonal, tomorrowMorning, true,
                             SectionKind::loadingRow},
        LeadWhileLoadingCase{"begunNextWhileLoading", SourceState::empty, loadingPersonal, begun, true,
                             SectionKind::hero},
        LeadWhileLoadingCase{"laterWhileLoadingAndUnread",
                             SourceState::unreadable,
                             {.unread = "Work: Not a directory", .loading = "Personal"},
                             thisEvening,
                             false,
                             SectionKind::card},
        LeadWhileLoadingCase{"inAMinuteAllRead", SourceState::active, {}, inAMinute, false, SectionKind::hero},
        LeadWhileLoadingCase{"thisEveningAllRead", SourceState::active, {}, thisEvening, false, SectionKind::hero},
        LeadWhileLoadingCase{"allDayAllRead", SourceState::active, {}, allDay, false, SectionKind::hero},
        LeadWhileLoadingCase{"thisEveningOneOffline",
                             SourceState::active,
                             {.offline = "Personal"},
                             thisEvening,
                             false,
                             SectionKind::hero},
        LeadWhileLoadingCase{"nextTomorrowAllRead", SourceState::empty, {}, tomorrowMorning, true, SectionKind::hero}),
    testing_support::CaseName());

TEST(NowOverviewPresentationTests, LoadingShowsTheProgressRowWhateverTheHubHolds) {
    // Here the state itself is loading, unlike the cases above where one calendar is named as
    // loading. The meeting at 10:01 is ignored although no calendar is listed as missing.
    const NowCalendarSection section =
        sectionOf({.calendarState = SourceState::loading, .upcoming = {meeting(60, 600)}, .now = now});
    EXPECT_TRUE(std::holds_alternative<NowCalendarLoading>(section));
}

// One event and what the section should say about it when it leads an active day.
struct HeroCase {
    const char* name;
    CalendarContent event;
    const char* status;
    bool showsJoin;
};

class NowOverviewHeroTests : public ::testing::TestWithParam<HeroCase> {};

TEST_P(NowOverviewHeroTests, StatusAndJoinFollowTheStartAndTheLink) {
    const HeroCase& row = GetParam();
    const std::optional<NowEventHero> hero =
        partOf<NowEventHero>({.calendarState = SourceState::active, .upcoming = {row.event}, .now = now});
    ASSERT_TRUE(hero);
    // Each event is alone in the list with every calendar read, so it must lead, and the checks
    // below are about its wording.
    EXPECT_EQ(hero->event, row.event);
    EXPECT_EQ(hero->statusTitle, row.status);
    EXPECT_EQ(hero->showsJoin, row.showsJoin);
    // The symbol depends on the link alone, not on whether Join shows: the meeting 901 seconds
    // away has the video symbol but no Join button yet.
    EXPECT_EQ(hero->symbol, row.event.joinURLString ? "video.fill" : "calendar");
}

// Works on its own copy, so the caller's event keeps its link.
CalendarContent withoutLink(CalendarContent content) {
    content.joinURLString.reset();
    return content;
}

// Join appears from 900 seconds, or 15 minutes, before the start: a meeting at 10:15:00 has it,
// one at 10:15:01 does not. A meeting that starts at `now` itself already counts as happening. The
// all-day row began at midnight and still reads "Up next", as all-day events are not called
// happening now.
INSTANTIATE_TEST_SUITE_P(
    Events, NowOverviewHeroTests,
    ::testing::Values(HeroCase{"ongoingMeeting", meeting(-600, 1800), "Happening now", true},
                      HeroCase{"startsAtThisSecond", meeting(0, 1800), "Happening now", true},
                      HeroCase{"startsIn900s", meeting(900, 1800), "Up next", true},
                      HeroCase{"startsIn901s", meeting(901, 1800), "Up next", false},
                      HeroCase{"ongoingWithoutLink", withoutLink(meeting(-600, 1800)), "Happening now", false},
                      HeroCase{"startedAllDay", event("Holiday", utc(2026, 12, 13, 0), utc(2026, 12, 14, 0), true),
                               "Up next", false}),
    testing_support::CaseName());

// The meeting ran from 09:30 to exactly 10:00, so its last second is already over at `now`. It has
// a link, which leaves the end as the reason for no Join. The hero is built directly because the
// section passes over ended events.
TEST(NowOverviewPresentationTests, AnEndedEventNeverJoins) {
    EXPECT_FALSE(NowOverviewPresentation::eventHero(meeting(-1800, 1800), now, nullptr, english, utcZone).showsJoin);
}

// The holiday is first in the list and already covers `now`, while lunch is two hours away. Lunch
// leads all the same, so the choice follows neither list order nor earliest start. The caption has
// no date because lunch is today.
TEST(NowOverviewPresentationTests, ATimedEventLeadsAnAllDayOneAndTodaysCaptionIsItsRange) {
    const CalendarContent holiday = event("Holiday", utc(2026, 12, 13, 0), utc(2026, 12, 14, 0), true);
    const CalendarContent lunch = event("Lunch", utc(2026, 12, 13, 12), utc(2026, 12, 13, 13));
    const std::optional<NowEventHero> hero =
        partOf<NowEventHero>({.calendarState = SourceState::active, .upcoming = {holiday, lunch}, .now = now});
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->event.title, "Lunch");
    EXPECT_EQ(hero->caption, CalendarGlanceFormatter::rangeLabel(lunch, english, utcZone));
}

// The event lasts from 10:30:00 to 10:30:30, and both ends read as 10:30 in a label without
// seconds, so the time is given once instead of as a range. The expected text has U+202F, a narrow
// no-break space, before AM; an ordinary space would not match.
TEST(NowOverviewPresentationTests, AnEventShorterThanItsMinuteReadsAsOneTime) {
    const CalendarContent ping = event("Ping", utc(2026, 12, 13, 10, 30), utc(2026, 12, 13, 10, 30, 30));
    const std::optional<NowEventHero> hero =
        partOf<NowEventHero>({.calendarState = SourceState::active, .upcoming = {ping}, .now = now});
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->statusTitle, "Up next");
    EXPECT_EQ(hero->caption.toStdString(), "10:30\u202FAM");
}

TEST(NowOverviewPresentationTests, WithNothingLeftTodayTheNextEventLeadsWithItsDate) {
    const CalendarContent tomorrow = event("Standup", utc(2026, 12, 14, 9), utc(2026, 12, 14, 9, 15));
    for (const SourceState state : {SourceState::active, SourceState::empty}) {
        // Breakfast ended at 09:00, an hour before `now`, but is still in today's list. It must be
        // skipped in both states, or it would lead in place of tomorrow's event.
        const CalendarContent ended = event("Breakfast", utc(2026, 12, 13, 8), utc(2026, 12, 13, 9));
        const std::optional<NowEventHero> hero =
            partOf<NowEventHero>({.calendarState = state, .next = tomorrow, .upcoming = {ended}, .now = now});
        ASSERT_TRUE(hero);
        EXPECT_EQ(hero->statusTitle, "Up next");
        EXPECT_EQ(hero->caption, CalendarGlanceFormatter::abbreviatedDateLabel(tomorrow.startDate, english, utcZone) +
                                     QStringLiteral(" · ") +
                                     CalendarGlanceFormatter::rangeLabel(tomorrow, english, utcZone));
        // The expected caption above comes from the same formatter as the real one, so a change of
        // date format would pass there. This literal pins the format down.
        EXPECT_TRUE(hero->caption.startsWith(QStringLiteral("Dec 14, 2026 · ")));
    }
}

TEST(NowOverviewPresentationTests, ANextEventThatHasEndedLeavesTheDayClear) {
    const CalendarContent ended = event("Breakfast", utc(2026, 12, 13, 8), utc(2026, 12, 13, 10));
    // No next event, and one that ended exactly at `now`, must give the same card. Both are tried
    // under the active state, so the clear day comes from the events and not from the state.
    for (const std::optional<CalendarContent>& next : {std::optional<CalendarContent>(), std::optional(ended)}) {
        const std::optional<NowCalendarStateCard> card =
            partOf<NowCalendarStateCard>({.calendarState = SourceState::active, .next = next, .now = now});
        ASSERT_TRUE(card);
        EXPECT_EQ(card->detail, "No events today");
    }
}

TEST(NowOverviewPresentationTests, TheHeaderNamesTheDayWithoutATime) {
    EXPECT_EQ(NowOverviewPresentation::headerDate(now, english, utcZone), "Sun, Dec 13");
}

// The expected destinations are listed in the order of their links, and the shelf's detail and
// section go with the same inputs.
struct LinksCase {
    const char* name;
    NowOverviewInputs inputs;
    std::vector<OverviewDestination> destinations;
    const char* shelfDetail;
    ShelfSection shelfSection;
};

class NowOverviewLinksTests : public ::testing::TestWithParam<LinksCase> {};

TEST_P(NowOverviewLinksTests, TasksShowOnlyWhenOnAndListedAndTheShelfCountsBothHubs) {
    const LinksCase& row = GetParam();
    const std::vector<NowDestinationLink> links = NowOverviewPresentation::destinationLinks(row.inputs);
    std::vector<OverviewDestination> destinations;
    for (const NowDestinationLink& link : links)
        destinations.push_back(link.destination);
    EXPECT_EQ(destinations, row.destinations);
    // The tasks link is optional and comes first, so the other two are found from the end: the
    // shelf is second to last and the system link is last, whether there are two links or three.
    EXPECT_EQ(links[links.size() - 2].detail, row.shelfDetail);
    EXPECT_EQ(links.back().detail, "Sound & timer");
    // Three links mean that tasks are among them. Their detail is the bare count, so a count of 4
    // reads "4".
    if (links.size() == 3) {
        EXPECT_EQ(links.front().detail, QString::number(row.inputs.taskCount));
    }
    EXPECT_EQ(NowOverviewPresentation::target(OverviewDestination::shelf, row.inputs),
              (NowDestinationTarget{.page = HUDPage::shelf, .shelfSection = row.shelfSection}));
}

using enum OverviewDestination;

// The tasks link needs both the switch and a count above zero; either one alone leaves two links.
// The shelf adds its two counts, 2 files and 3 clipboard items giving "5 items", and falls back to
// "Files & clipboard" at zero. It opens on the clipboard when there are clipboard items but no
// files; with both, or with neither, it opens on files.
INSTANTIATE_TEST_SUITE_P(
    Hubs, NowOverviewLinksTests,
    ::testing::Values(
        LinksCase{"nothing", {}, {shelf, system}, "Files & clipboard", ShelfSection::files},
        LinksCase{
            "tasksOnWithoutToDos", {.tasksEnabled = true}, {shelf, system}, "Files & clipboard", ShelfSection::files},
        LinksCase{"tasksOffWithToDosLeft", {.taskCount = 4}, {shelf, system}, "Files & clipboard", ShelfSection::files},
        LinksCase{"tasksOnWithToDos",
                  {.tasksEnabled = true, .taskCount = 4},
                  {tasks, shelf, system},
                  "Files & clipboard",
                  ShelfSection::files},
        LinksCase{"clipboardOnly", {.clipboardItemCount = 3}, {shelf, system}, "3 items", ShelfSection::clipboard},
        LinksCase{"filesAndClipboard",
                  {.shelfItemCount = 2, .clipboardItemCount = 3},
                  {shelf, system},
                  "5 items",
                  ShelfSection::files}),
    testing_support::CaseName());

// Neither target needs inputs, and neither names a shelf section. The tasks link opens the page
// called today.
TEST(NowOverviewPresentationTests, TasksAndSystemOpenTheirPages) {
    EXPECT_EQ(NowOverviewPresentation::target(tasks, {}), NowDestinationTarget{.page = HUDPage::today});
    EXPECT_EQ(NowOverviewPresentation::target(system, {}), NowDestinationTarget{.page = HUDPage::system});
}

// Scaling 82 by 50 down to 0.8 would give 65.6 by 40, but the least link size stays at its value
// for scale 1. Above 1 it grows in proportion: at 1.6 it becomes 131.2 by 80, and the loading
// row's least height goes from 58 to 92.8.
TEST(NowOverviewPresentationTests, LeastButtonSizesNeverShrinkBelowScaleOne) {
    const NowOverviewMetrics small = NowOverviewPresentation::metrics(0.8);
    EXPECT_DOUBLE_EQ(small.horizontalLinkMinimumWidth, 82);
    EXPECT_DOUBLE_EQ(small.horizontalLinkMinimumHeight, 50);
    EXPECT_DOUBLE_EQ(small.pageSpacing, 12);
    const NowOverviewMetrics large = NowOverviewPresentation::metrics(1.6);
    EXPECT_DOUBLE_EQ(large.horizontalLinkMinimumWidth, 131.2);
    EXPECT_DOUBLE_EQ(large.horizontalLinkMinimumHeight, 80);
    EXPECT_DOUBLE_EQ(large.loadingMinimumHeight, 58 * 1.6);
}

}  // namespace
}  // namespace nimbrel
