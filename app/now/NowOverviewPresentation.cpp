/*
 * Turns the inputs read at one moment into the values the overview shows: lengths, header date,
 * calendar section, player launchers and links. The functions keep no state between calls, so what
 * they return follows from their arguments and the localized text. The calendar section takes the
 * most choosing: it settles the states that need no event, looks for an event that may lead, and
 * otherwise falls back to a card or the loading row. The event that leads goes through eventHero,
 * which words its card and decides whether Join shows.
 */
#include "app/now/NowOverviewPresentation.h"

#include <cmath>

#include "app/calendar/CalendarGlanceFormatter.h"
#include "app/calendar/CalendarGlancePolicy.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "core/calendar/CalendarDayArithmetic.h"
#include "core/media/MediaPlayerNames.h"

namespace nimbrel::NowOverviewPresentation {
namespace {

using NimbrelLocalization::text;
using SourceState = CalendarHub::SourceState;

// Title, detail and button all go through `text`, so a detail that a formatter has already worded
// is assigned to the card afterwards, as for the unreadable and offline cases.
NowCalendarStateCard stateCard(const char* symbol, std::string_view title, std::string_view detail,
                               std::string_view button, std::optional<NowCalendarCardAction> action) {
    return {.symbol = QString::fromLatin1(symbol),
            .title = text(title),
            .detail = text(detail),
            .buttonTitle = text(button),
            .action = action};
}

// Comparing the starts of days follows the calendar's own day boundaries, which a fixed length
// would miss on a day of 23 or 25 hours. If either date cannot be placed, both are counted the
// simpler way, so the two methods are not mixed.
bool sameDay(Date first, Date second, const icu::Calendar* calendar) {
    const std::optional<Date> firstDay = CalendarDayArithmetic::startOfDay(first, calendar);
    const std::optional<Date> secondDay = CalendarDayArithmetic::startOfDay(second, calendar);
    if (firstDay && secondDay) return *firstDay == *secondDay;
    // A calendar that cannot place the dates counts days of 86,400 s from the reference date.
    const auto day = [](Date date) {
        // Rounding down keeps the days on either side of the reference date apart: −1 s falls on
        // day −1 and 1 s on day 0, where cutting off the fraction would put both on day 0.
        return std::floor(date.secondsSinceReferenceDate / CalendarDayArithmetic::secondsPerDay);
    };
    return day(first) == day(second);
}

// Whether `event` may lead while the calendars in `missing` are missing. A calendar still being read may hold
// an event that starts at any time from now, so only an event that has begun, and is not all-day, is known
// to hold its place: "Happening now" stays true whatever that calendar holds, while "Up next" could name a
// later event than its own.
bool leadsWhileMissing(const CalendarContent& event, const CalendarsMissing& missing, Date now) {
    // Only a calendar being read holds an event back; an offline or unreadable one does not. With
    // now at 1000, a timed event that starts at 1000 may lead and one that starts at 1001 may not.
    return !missing.loading ||
           (!event.isAllDay && event.startDate.secondsSinceReferenceDate <= now.secondsSinceReferenceDate);
}

}  // namespace

NowOverviewMetrics metrics(double sizeScale) {
    const double s = contentScale(sizeScale);
    // The buttons' least sizes use this second scale, which does not go below 1: at a size scale
    // of 0.8 the corner radius falls to 8, while a horizontal link stays at least 82 wide. The
    // lengths stay fractional here and the view rounds them.
    const double least = mediaScale(sizeScale);
    return {.pageSpacing = 15 * s,
            .headerSpacing = 2 * s,
            .stateCardSpacing = 7 * s,
            .stateSymbolSize = 17 * s,
            .loadingSpacing = 10 * s,
            .loadingMinimumHeight = 58 * s,
            .heroSpacing = 8 * s,
            .heroLineSpacing = 5 * s,
            .heroStatusSpacing = 6 * s,
            .heroStatusSymbolSize = 11 * s,
            .heroTitleSpacing = 8 * s,
            .heroChevronSize = 9 * s,
            .musicSpacing = 8 * s,
            .musicColumnSpacing = 6 * s,
            .musicButtonMinimumWidth = 96 * least,
            .linkCornerRadius = 10 * s,
            .linkDividerHeight = 38 * s,
            .linkDividerMargin = 4 * s,
            .horizontalLinkSpacing = 3 * s,
            .horizontalLinkSymbolSize = 13 * s,
            .horizontalLinkMinimumWidth = 82 * least,
            .horizontalLinkMinimumHeight = 50 * least,
            .verticalLinkSpacing = 8 * s,
            .verticalLinkSymbolSize = 12 * s,
            .verticalLinkSymbolBox = 18 * s,
            .verticalLinkChevronSize = 8 * s,
            .verticalLinkMinimumHeight = 34 * least};
}

RGBAColor linkFill(ButtonInteraction interaction) {
    // Pressed is tested first because a button under the pointer is often both pressed and
    // hovered.
    if (interaction.pressed) return DesignTokens::fillTertiary;
    if (interaction.hovered) return DesignTokens::fillQuaternary;
    return RGBAColor::white(1, 0);
}

QString headerDate(Date now, const QLocale& locale, const QTimeZone& zone) {
    return CalendarGlanceFormatter::weekdayDayMonthLabel(now, locale, zone);
}

NowCalendarSection calendarSection(const NowOverviewInputs& inputs, const icu::Calendar* calendar,
                                   const QLocale& locale, const QTimeZone& zone) {
    // The first three states settle the section at once, even if `upcoming` still holds events.
    // The other four go on to look for an event, because the inputs may carry one even when the
    // store is away or a calendar could not be read.
    switch (inputs.calendarState) {
    case SourceState::disabled:
        return stateCard("calendar.badge.plus", "Your day at a glance", "Connect Calendar to see what comes next.",
                         "Connect", NowCalendarCardAction::openCalendarSwitch);
    case SourceState::loading:
        return NowCalendarLoading{};
    case SourceState::needsPermission:
        return stateCard("checkmark.shield", "Your day at a glance", "Allow access to show upcoming events.",
                         "Grant Access", NowCalendarCardAction::requestCalendarAccess);
    case SourceState::denied:
    case SourceState::active:
    case SourceState::empty:
    case SourceState::unreadable:
        break;
    }
    const CalendarsMissing& missing = inputs.missingCalendars;
    const CalendarContentList remaining =
        CalendarGlancePolicy::remainingEvents(inputs.upcoming, inputs.now, std::nullopt, calendar);
    std::optional<CalendarContent> leading = CalendarGlancePolicy::rank(remaining).hero;
    // The hub's next event is asked only when the ranking gives no hero. Its end must lie after
    // now: with now at 1000, an event that ends at 1000 is over and one that ends at 1001 may
    // still lead.
    if (!leading && inputs.next &&
        inputs.next->endDate.secondsSinceReferenceDate > inputs.now.secondsSinceReferenceDate) {
        leading = inputs.next;
    }
    // This stands after both ways of finding an event, so the hub's next event is held to the same
    // rule. Dropping the event rather than returning leaves the choice of card or loading row to
    // the branches below.
    if (leading && !leadsWhileMissing(*leading, missing, inputs.now)) leading.reset();
    // While the store is away, the day it read last leads, under a note that says so.
    const bool away = inputs.calendarState == SourceState::denied;
    if (leading) {
        NowEventHero hero = eventHero(*leading, inputs.now, calendar, locale, zone);
        hero.note = away ? text("Calendars unavailable") : CalendarGlanceFormatter::missingLabel(missing);
        return hero;
    }
    // The order of the remaining branches matters. A store that is away comes before a calendar
    // that could not be read, and that before one still loading, so the day is called clear only
    // when none of the three holds.
    if (away) {
        return stateCard("calendar.badge.exclamationmark", "Calendars unavailable",
                         "The calendar store is not running.", "", std::nullopt);
    }
    if (inputs.calendarState == SourceState::unreadable) {
        NowCalendarStateCard unread =
            stateCard("calendar.badge.exclamationmark", "Calendar could not be read", "", "", std::nullopt);
        unread.detail = CalendarGlanceFormatter::unreadDetail(missing);
        return unread;
    }
    if (missing.loading) return NowCalendarLoading{};
    NowCalendarStateCard clear = stateCard("checkmark.circle", "Your day is clear", "No events today", "Calendar",
                                           NowCalendarCardAction::showToday);
    if (missing.offline) clear.detail = CalendarGlanceFormatter::offlineLabel(*missing.offline);
    return clear;
}

NowEventHero eventHero(const CalendarContent& event, Date now, const icu::Calendar* calendar, const QLocale& locale,
                       const QTimeZone& zone) {
    const double start = event.startDate.secondsSinceReferenceDate;
    const double at = now.secondsSinceReferenceDate;
    const bool joins = event.joinURLString.has_value();
    const QString range = CalendarGlanceFormatter::rangeLabel(event, locale, zone);
    // An all-day event reads "Up next" even once its day has begun. The caption names the date
    // when the event starts on another day than now, so one that began yesterday and still runs
    // carries its date. For a meeting from 10:00 to 10:30, Join shows from 9:45, since 900 s is
    // within the lead, until just before 10:30; once the meeting has begun the difference is
    // negative and passes the lead test.
    return {.event = event,
            .symbol = joins ? QStringLiteral("video.fill") : QStringLiteral("calendar"),
            .statusTitle = text(start <= at && !event.isAllDay ? "Happening now" : "Up next"),
            .caption = sameDay(event.startDate, now, calendar)
                           ? range
                           : CalendarGlanceFormatter::abbreviatedDateLabel(event.startDate, locale, zone) +
                                 QStringLiteral(" · ") + range,
            .showsJoin = joins && start - at <= joinLeadSeconds && event.endDate.secondsSinceReferenceDate > at};
}

std::vector<NowMusicLauncher> musicLaunchers(const std::map<MediaProviderID, std::string>& identities) {
    // A player's own name is outside text and shown as it stands.
    const auto title = [&identities](MediaProviderID provider) {
        const auto found = identities.find(provider);
        return found != identities.end() ? QString::fromStdString(found->second)
                                         : text(MediaPlayerNames::playerTitle(provider));
    };
    // Both launchers are listed whether or not `identities` names them; the map changes only their
    // titles.
    return {{.provider = MediaProviderID::otherPlayers,
             .title = title(MediaProviderID::otherPlayers),
             .symbol = QStringLiteral("music.note")},
            {.provider = MediaProviderID::spotify,
             .title = title(MediaProviderID::spotify),
             .symbol = QStringLiteral("waveform")}};
}

std::vector<NowDestinationLink> destinationLinks(const NowOverviewInputs& inputs) {
    std::vector<NowDestinationLink> links;
    if (inputs.tasksEnabled && inputs.taskCount > 0) {
        links.push_back({.destination = OverviewDestination::tasks,
                         .symbol = QStringLiteral("checklist"),
                         .title = text("Tasks"),
                         .detail = QString::number(inputs.taskCount)});
    }
    // Files and clipboard entries are counted together: 3 files and 2 clips read as 5 items. The
    // Shelf link stays when both are empty, with a description in place of the count.
    const std::size_t shelved = inputs.shelfItemCount + inputs.clipboardItemCount;
    links.push_back({.destination = OverviewDestination::shelf,
                     .symbol = QStringLiteral("tray.full"),
                     .title = text("Shelf"),
                     .detail = shelved > 0 ? localizedFormat("%d items", static_cast<std::int64_t>(shelved))
                                           : text("Files & clipboard")});
    links.push_back({.destination = OverviewDestination::system,
                     .symbol = QStringLiteral("slider.horizontal.3"),
                     .title = text("System"),
                     .detail = text("Sound & timer")});
    return links;
}

NowDestinationTarget target(OverviewDestination destination, const NowOverviewInputs& inputs) {
    switch (destination) {
    case OverviewDestination::tasks:
        return {.page = HUDPage::today};
    case OverviewDestination::shelf:
        // No files and 2 clips open the clipboard; 3 files and 2 clips open the files, as does an
        // empty shelf.
        return {.page = HUDPage::shelf,
                .shelfSection = inputs.shelfItemCount == 0 && inputs.clipboardItemCount > 0 ? ShelfSection::clipboard
                                                                                            : ShelfSection::files};
    case OverviewDestination::system:
        return {.page = HUDPage::system};
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new destination is not handled.
    return {.page = HUDPage::system};
}

}  // namespace nimbrel::NowOverviewPresentation
