#pragma once

#include <optional>
#include <string>
#include <vector>

#include <unicode/calendar.h>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include "app/calendar/CalendarHub.h"
#include "core/appearance/RGBAColor.h"
#include "core/events/CalendarContent.h"
#include "core/events/CalendarContentList.h"
#include "core/events/HUDActionKind.h"
#include "platform/clock/ProgramTimeZone.h"

namespace nimbrel {

class HUDPreferencesModel;
class WallClock;

// What the duo card's calendar column is decided from.
struct MediaDuoCalendarInputs {
    // The calendar hub's remaining events of today, its list shared.
    CalendarContentList upcoming{};
    // The hub's state, and the calendars whose events are missing or offline while some are.
    CalendarHub::SourceState state = CalendarHub::SourceState::empty;
    CalendarsMissing missing{};
    // Whether the last click on an event that opens the calendar application found one; true before the first.
    bool calendarApplicationFound = true;
    Date now{};
    bool useCalendarColor = true;
};

// One event row of the column: a dot, the title and, for a meeting link, the video symbol; clicking it
// performs `action`.
struct MediaDuoEventRow {
    std::string id;
    QString title;
    RGBAColor dotColor;
    bool showsJoinSymbol = false;
    // "time, title", and what a click does: "Join" or "Open Calendar".
    QString accessibleLabel;
    QString accessibleHint;
    HUDActionKind action;

    bool operator==(const MediaDuoEventRow&) const = default;
};

// The column below the date tile: up to three rows and, when more events remain, "+N more", then a note
// saying that no calendar application opened and naming the calendars whose events are missing or
// offline; without rows, two lines that say why: the empty day (or the calendars it was read offline from),
// the day being read, or the calendar that could not be.
struct MediaDuoCalendarColumn {
    std::vector<MediaDuoEventRow> rows;
    QString overflow;
    QString note{};
    QString emptyHeadline{};
    QString emptyDetail{};

    bool operator==(const MediaDuoCalendarColumn&) const = default;
};

// The lengths of the duo card at the media scale m (the size scale kept in 1.0...1.6).
struct MediaDuoMetrics {
    double mediaColumnWidth;     // 168 × m
    double separatorHorizontal;  // 9 × m on each side of the 1-point line
    double separatorVertical;    // 18 × m above and below it
    double columnSpacing;        // 6 × m between the tile, the gap and the events
    double headerGap;            // 2 × m
    double emptyStateSpacing;    // 2 × m
    double eventSpacing;         // 3 × m
    double overflowIndent;       // 11 × m
    double rowSpacing;           // 6 × m between dot, title and symbol
    double dotDiameter;          // 5 × m
    double symbolSize;           // 8.5 × m

    bool operator==(const MediaDuoMetrics&) const = default;
};

namespace MediaDuoPresentation {

inline constexpr std::size_t maximumRows = 3;

MediaDuoMetrics metrics(double sizeScale);

// The column for `inputs.now`: today's remaining events in `calendar` (CalendarGlancePolicy), the
// first three as rows, times written in `locale` and `zone`.
MediaDuoCalendarColumn calendarColumn(const MediaDuoCalendarInputs& inputs, const icu::Calendar* calendar,
                                      const QLocale& locale = QLocale(), const QTimeZone& zone = programQtTimeZone());

}  // namespace MediaDuoPresentation

namespace MediaDuoGathering {

// The column's inputs from the calendar hub (no events without one), the preferences (calendar colours
// on without them) and the wall clock.
MediaDuoCalendarInputs gather(const CalendarHub* calendarHub, const HUDPreferencesModel* preferences,
                              const WallClock& wallClock);

}  // namespace MediaDuoGathering
}  // namespace nimbrel
