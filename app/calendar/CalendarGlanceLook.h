#pragma once

#include <optional>
#include <string>
#include <vector>

#include <unicode/calendar.h>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include "app/calendar/CalendarGlanceVariant.h"
#include "app/calendar/CalendarTilePresentation.h"
#include "app/design/DesignTokens.h"
#include "core/appearance/RGBAColor.h"
#include "core/events/CalendarContent.h"
#include "core/events/CalendarContentList.h"
#include "platform/clock/ProgramTimeZone.h"

namespace nimbrel {

// What a calendar glance is decided from: its layout, the day it shows, the events it may show and the
// two calendar preferences.
struct CalendarGlanceInputs {
    CalendarGlanceVariant variant;
    // The day the date block and the wing show, and the day whose events count.
    Date date{};
    CalendarContentList events{};
    // The card's candidate for its next-day column.
    std::optional<CalendarContent> upcomingEvent{};
    std::optional<QString> wingCaption{};
    bool useCalendarColor = true;
    bool showEventIndicators = true;
};

// One event's dot under the date.
struct CalendarDot {
    std::string id{};
    RGBAColor color{};

    bool operator==(const CalendarDot&) const = default;
};

// The weekday over the day of the month, and the dots of at most five of the day's remaining events.
struct CalendarDateBlockContent {
    CalendarTileContent date{};
    std::vector<CalendarDot> dots{};

    bool operator==(const CalendarDateBlockContent&) const = default;
};

// A later day's event: its weekday and day, and a chip of its title in its colour.
struct CalendarNextDayContent {
    QString dayLabel{};
    QString title{};
    RGBAColor color{};
    // "Jun 11, 2026, Title".
    QString accessibleValue{};

    bool operator==(const CalendarNextDayContent&) const = default;
};

// The leading event: its title with a Join button for a meeting link, its time range and relative
// start, and "+N more today" when others remain.
struct CalendarHeroContent {
    QString title{};
    QString range{};
    QString relative{};
    RGBAColor color{};
    std::optional<std::string> joinURLString{};
    QString remainingSuffix{};

    bool operator==(const CalendarHeroContent&) const = default;
};

// What one glance shows; each part is present only in the layouts that have it.
struct CalendarGlanceContent {
    // Tile and card.
    std::optional<CalendarDateBlockContent> dateBlock{};
    // Next day; the card when its upcoming event lies on a later day.
    std::optional<CalendarNextDayContent> nextDay{};
    // The card's body: its hero, or the empty day.
    std::optional<CalendarHeroContent> hero{};
    bool showsEmptyState = false;
    // The wing's date mark and caption.
    std::optional<CalendarTileContent> wingDate{};
    std::optional<QString> wingCaption{};
    // The value assistive technologies read: the complete date for the tile and the wing, the next
    // day's date and title for its column; empty for the card, whose parts speak for themselves.
    QString accessibleValue{};

    bool operator==(const CalendarGlanceContent&) const = default;
};

// The glance's lengths at s, the size scale kept in 0.8...1.6.
struct CalendarGlanceLengths {
    double dateBlockSpacing{};       // 1 × s
    double dotSpacing{};             // 3 × s between dots and above them
    double dotDiameter{};            // 4 × s
    double nextDaySpacing{};         // 4 × s
    double chipDotDiameter{};        // 5 × s
    double chipSpacing{};            // 4 × s
    double chipTitleMaximumWidth{};  // 112 × s
    double chipHorizontalPadding{};  // 7 × s
    double chipVerticalPadding{};    // 3 × s
    double cardSpacing{};            // 13 × s between header and body
    double headerSpacing{};          // 12 × s
    double headerGap{};              // 8 × s at least between date block and next-day column
    double heroSpacing{};            // 2 × s between the hero's lines
    double heroLeadingPadding{};     // 13 × s
    double heroTitleSpacing{};       // 8 × s
    double heroTitleGap{};           // 6 × s at least before the Join button
    double heroDetailSpacing{};      // 5 × s
    double accentBarWidth{};         // 3 × s
    double emptyStateSpacing{};      // 2 × s

    bool operator==(const CalendarGlanceLengths&) const = default;
};

// The glance's fixed measures and colours.
namespace CalendarGlanceMetrics {

// The weekday's colour in the date block and the wing mark: the system's red.
inline constexpr RGBAColor weekdayTint = DesignTokens::systemRed;
inline constexpr std::size_t maximumDots = 5;
// The chip's fill: the event's colour at this opacity.
inline constexpr double chipFillOpacity = 0.16;
// The wing's lengths and its caption's font do not follow the size scale.
inline constexpr double wingSpacing = 6;
inline constexpr double wingHeight = 24;
inline constexpr double wingCaptionFontSize = 10.5;
inline constexpr double wingCaptionMinimumScale = 0.7;

CalendarGlanceLengths lengths(double sizeScale);

}  // namespace CalendarGlanceMetrics

// What the calendar glance draws, decided apart from the widget that paints it.
namespace CalendarGlanceLook {

// The glance's content for `inputs`, the day's events counted in `calendar` (86,400 s days without one),
// texts written in `locale` and `zone`.
CalendarGlanceContent content(const CalendarGlanceInputs& inputs, const icu::Calendar* calendar,
                              const QLocale& locale = QLocale(), const QTimeZone& zone = programQtTimeZone());

}  // namespace CalendarGlanceLook
}  // namespace nimbrel
