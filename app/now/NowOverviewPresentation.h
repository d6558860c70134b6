#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <unicode/calendar.h>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include "app/calendar/CalendarHub.h"
#include "app/design/HUDPage.h"
#include "app/design/IslandButtonLook.h"
#include "core/events/CalendarContent.h"
#include "core/events/CalendarContentList.h"
#include "core/events/MediaProviderID.h"
#include "platform/clock/ProgramTimeZone.h"

namespace nimbrel {

// The pages the overview links to, in the order they are listed.
enum class OverviewDestination { tasks, shelf, system };

constexpr std::string_view rawValue(OverviewDestination destination) {
    switch (destination) {
    case OverviewDestination::tasks:
        return "tasks";
    case OverviewDestination::shelf:
        return "shelf";
    case OverviewDestination::system:
        return "system";
    }
    return "system";
}

// What the overview is decided from, read from the hubs at one moment.
struct NowOverviewInputs {
    CalendarHub::SourceState calendarState = CalendarHub::SourceState::disabled;
    // The calendars whose events are missing or offline, while some are.
    CalendarsMissing missingCalendars{};
    std::optional<CalendarContent> next{};
    // The hub's list, shared.
    CalendarContentList upcoming{};
    bool tasksEnabled = false;
    std::size_t taskCount = 0;
    std::size_t shelfItemCount = 0;
    std::size_t clipboardItemCount = 0;
    Date now{};
};

// What a calendar card's button does.
enum class NowCalendarCardAction { openCalendarSwitch, requestCalendarAccess, showToday };

// A card that says why no event shows, with the button that helps where one does.
struct NowCalendarStateCard {
    QString symbol;
    QString title;
    QString detail;
    QString buttonTitle;
    // None where no button helps: a calendar store that is not running.
    std::optional<NowCalendarCardAction> action;

    bool operator==(const NowCalendarStateCard&) const = default;
};

// The calendar is loading: a progress row.
struct NowCalendarLoading {
    bool operator==(const NowCalendarLoading&) const = default;
};

// The event the overview leads with. A click opens the Today page; Join, when shown, performs the
// event's meeting link.
struct NowEventHero {
    CalendarContent event;
    QString symbol;
    // "Happening now" or "Up next".
    QString statusTitle;
    QString caption;
    bool showsJoin = false;
    // Under the card, while a calendar's events are missing or are the store's last copy: which, "Could not
    // read Work: …", "Loading Work…" or "Offline — showing Work as last synced"; else empty.
    QString note{};

    bool operator==(const NowEventHero&) const = default;
};

using NowCalendarSection = std::variant<NowCalendarStateCard, NowCalendarLoading, NowEventHero>;

// One link to another page.
struct NowDestinationLink {
    OverviewDestination destination = OverviewDestination::system;
    QString symbol;
    QString title;
    QString detail;

    bool operator==(const NowDestinationLink&) const = default;
};

// Where a link goes: the shelf's section, when it opens the shelf, is chosen before the page.
struct NowDestinationTarget {
    HUDPage page = HUDPage::now;
    std::optional<ShelfSection> shelfSection{};

    bool operator==(const NowDestinationTarget&) const = default;
};

// One of the two player launchers.
struct NowMusicLauncher {
    MediaProviderID provider;
    QString title;
    QString symbol;

    bool operator==(const NowMusicLauncher&) const = default;
};

// The overview's lengths at the size scale: s is the scale kept in 0.8...1.6, and the least sizes of the
// buttons use s′, the scale kept in 1.0...1.6.
struct NowOverviewMetrics {
    double pageSpacing;                  // 15 × s
    double headerSpacing;                // 2 × s
    double stateCardSpacing;             // 7 × s
    double stateSymbolSize;              // 17 × s
    double loadingSpacing;               // 10 × s
    double loadingMinimumHeight;         // 58 × s
    double heroSpacing;                  // 8 × s, between the card and Join
    double heroLineSpacing;              // 5 × s
    double heroStatusSpacing;            // 6 × s
    double heroStatusSymbolSize;         // 11 × s
    double heroTitleSpacing;             // 8 × s
    double heroChevronSize;              // 9 × s
    double musicSpacing;                 // 8 × s
    double musicColumnSpacing;           // 6 × s
    double musicButtonMinimumWidth;      // 96 × s′
    double linkCornerRadius;             // 10 × s
    double linkDividerHeight;            // 38 × s
    double linkDividerMargin;            // 4 × s
    double horizontalLinkSpacing;        // 3 × s
    double horizontalLinkSymbolSize;     // 13 × s
    double horizontalLinkMinimumWidth;   // 82 × s′
    double horizontalLinkMinimumHeight;  // 50 × s′
    double verticalLinkSpacing;          // 8 × s
    double verticalLinkSymbolSize;       // 12 × s
    double verticalLinkSymbolBox;        // 18 × s
    double verticalLinkChevronSize;      // 8 × s
    double verticalLinkMinimumHeight;    // 34 × s′

    bool operator==(const NowOverviewMetrics&) const = default;
};

namespace NowOverviewPresentation {

// A join link shows from this many seconds before the start until the end.
inline constexpr double joinLeadSeconds = 900;
// Pressed link buttons shrink to this scale, at full motion only.
inline constexpr double linkPressedScale = 0.98;

NowOverviewMetrics metrics(double sizeScale);

// The link buttons' background: a darker fill while pressed, a light one while hovered, else none.
RGBAColor linkFill(ButtonInteraction interaction);

// "Now" over the day: its abbreviated weekday, day and month in `locale`.
QString headerDate(Date now, const QLocale& locale = QLocale(), const QTimeZone& zone = programQtTimeZone());

// The calendar section by the source's state: a card that explains, the loading row, or the event of
// today that leads (CalendarGlancePolicy), else the hub's next event while it has not ended, with a note
// naming a calendar whose events are missing or offline (or, while the store is away and its last read
// stays, that the calendars are unavailable); else the clear day (which names a calendar shown
// offline), or, when a calendar could not be read, the card that says so with its reason, or while one is
// being read, the loading row. While a calendar is being read, only a timed event that has begun leads:
// one that starts later may not be the next. Days are counted in `calendar`; dates and times are written
// in `locale` and `zone`.
NowCalendarSection calendarSection(const NowOverviewInputs& inputs, const icu::Calendar* calendar,
                                   const QLocale& locale = QLocale(), const QTimeZone& zone = programQtTimeZone());

// The hero card of `event` at `now`.
NowEventHero eventHero(const CalendarContent& event, Date now, const icu::Calendar* calendar,
                       const QLocale& locale = QLocale(), const QTimeZone& zone = programQtTimeZone());

// The two players, in their order, each by its own name where it gave one (`identities`), else by what
// this desktop calls it.
std::vector<NowMusicLauncher> musicLaunchers(const std::map<MediaProviderID, std::string>& identities = {});

// Tasks while the to-dos are on and some are listed, then Shelf and System.
std::vector<NowDestinationLink> destinationLinks(const NowOverviewInputs& inputs);

// Tasks opens the Today page and System the System page; Shelf opens the clipboard section when only
// the clipboard holds something, else the files.
NowDestinationTarget target(OverviewDestination destination, const NowOverviewInputs& inputs);

}  // namespace NowOverviewPresentation
}  // namespace nimbrel
