/*
 * Decides what a calendar glance shows, apart from any drawing. `content` passes the inputs to a
 * visitor, and the layout held in the variant selects the overload that fills that layout's parts
 * and leaves the others absent. The overloads share helpers: the tile and the card build their
 * date block the same way, the next-day layout and the card their later-day column. Nothing is
 * kept between calls, so a caller can compare two results to learn whether the content changed.
 */
#include "app/calendar/CalendarGlanceLook.h"

#include <type_traits>

#include "app/calendar/CalendarEventColor.h"
#include "app/calendar/CalendarGlanceFormatter.h"
#include "app/calendar/CalendarGlancePolicy.h"
#include "app/design/ContentScale.h"
#include "app/design/LocalizedFormat.h"

namespace nimbrel::CalendarGlanceLook {
namespace {

// The decisions of one glance: the day's remaining events are counted again for each part that needs
// them, from the same inputs.
struct GlanceDecisions {
    const CalendarGlanceInputs& inputs;
    const icu::Calendar* calendar;
    const QLocale& locale;
    const QTimeZone& zone;

    CalendarContentList remaining(Date now) const {
        return CalendarGlancePolicy::remainingEvents(inputs.events, now, inputs.date, calendar);
    }

    RGBAColor colorOf(const CalendarContent& event) const { return calendarEventColor(event, inputs.useCalendarColor); }

    CalendarDateBlockContent dateBlock(bool showsIndicators, std::optional<Date> now) const {
        CalendarDateBlockContent block{.date = CalendarTilePresentation::content(inputs.date, locale, zone)};
        // Dots need three things at once: a layout that shows them, the preference switched on,
        // and a time to tell which events have ended. Lacking one, the block keeps its date and an
        // empty dot list.
        if (!showsIndicators || !inputs.showEventIndicators || !now) return block;
        for (const CalendarContent& event : remaining(*now)) {
            // Events come ordered by start, so the earliest five get the dots: with seven left,
            // the last two go unmarked.
            if (block.dots.size() == CalendarGlanceMetrics::maximumDots) break;
            block.dots.push_back({event.id(), colorOf(event)});
        }
        return block;
    }

    CalendarNextDayContent nextDay(const CalendarContent& event) const {
        const QString title = QString::fromStdString(event.title);
        return {.dayLabel = CalendarGlanceFormatter::weekdayDayLabel(event.startDate, locale, zone),
                .title = title,
                .color = colorOf(event),
                .accessibleValue = CalendarGlanceFormatter::abbreviatedDateLabel(event.startDate, locale, zone) +
                                   QStringLiteral(", ") + title};
    }

    // The upcoming event, when it starts on a later day than the glance's date.
    std::optional<CalendarNextDayContent> laterDay() const {
        if (!inputs.upcomingEvent) return std::nullopt;
        const Date nextDayStart = CalendarGlancePolicy::dayEnd(inputs.date, calendar);
        // `remaining` takes events starting strictly before this same bound, so the card cannot
        // show one event both here and as its hero. A start exactly at the bound counts as the
        // later day. The negated comparison also turns away a start that is not a number.
        if (!(inputs.upcomingEvent->startDate.secondsSinceReferenceDate >= nextDayStart.secondsSinceReferenceDate)) {
            return std::nullopt;
        }
        return nextDay(*inputs.upcomingEvent);
    }

    // The hero is ranked among the events still left, not the whole list, and the suffix counts
    // from the same list: four left give "+3 more today", one gives no suffix.
    std::optional<CalendarHeroContent> hero(Date now) const {
        const CalendarContentList events = remaining(now);
        const std::optional<CalendarContent> hero = CalendarGlancePolicy::rank(events).hero;
        if (!hero) return std::nullopt;
        return CalendarHeroContent{
            .title = QString::fromStdString(hero->title),
            .range = CalendarGlanceFormatter::rangeLabel(*hero, locale, zone),
            .relative = CalendarGlanceFormatter::relativeLabel(*hero, now, locale, zone),
            .color = colorOf(*hero),
            .joinURLString = hero->joinURLString,
            .remainingSuffix = events.size() < 2
                                   ? QString()
                                   : localizedFormat("+%d more today", static_cast<std::int64_t>(events.size() - 1))};
    }

    QString completeDate() const {
        return CalendarTilePresentation::content(inputs.date, locale, zone).accessibleValue;
    }

    CalendarGlanceContent operator()(const CalendarGlanceVariant::Tile& tile) const {
        return {.dateBlock = dateBlock(tile.showsIndicators, tile.now), .accessibleValue = completeDate()};
    }
    CalendarGlanceContent operator()(const CalendarGlanceVariant::NextDay& column) const {
        CalendarNextDayContent shown = nextDay(column.event);
        // Copied before the move: members are initialized in order, so `shown` has already been
        // moved from when `accessibleValue` is filled.
        const QString value = shown.accessibleValue;
        return {.nextDay = std::move(shown), .accessibleValue = value};
    }
    CalendarGlanceContent operator()(const CalendarGlanceVariant::Card& card) const {
        CalendarGlanceContent content{.dateBlock = dateBlock(true, card.now), .nextDay = laterDay()};
        // With the body on, either the hero or the empty state is set; with it off, neither is.
        if (card.showsBody) {
            content.hero = hero(card.now);
            content.showsEmptyState = !content.hero;
        }
        return content;
    }
    CalendarGlanceContent operator()(const CalendarGlanceVariant::Wing&) const {
        const CalendarTileContent date = CalendarTilePresentation::content(inputs.date, locale, zone);
        return {.wingDate = date, .wingCaption = inputs.wingCaption, .accessibleValue = date.accessibleValue};
    }
};

}  // namespace
}  // namespace nimbrel::CalendarGlanceLook

namespace nimbrel::CalendarGlanceMetrics {

// One factor scales every length, which keeps the proportions: at 1.5 a chip title may take 168
// and a dot is 6 across.
CalendarGlanceLengths lengths(double sizeScale) {
    const double s = contentScale(sizeScale);
    return {.dateBlockSpacing = 1 * s,
            .dotSpacing = 3 * s,
            .dotDiameter = 4 * s,
            .nextDaySpacing = 4 * s,
            .chipDotDiameter = 5 * s,
            .chipSpacing = 4 * s,
            .chipTitleMaximumWidth = 112 * s,
            .chipHorizontalPadding = 7 * s,
            .chipVerticalPadding = 3 * s,
            .cardSpacing = 13 * s,
            .headerSpacing = 12 * s,
            .headerGap = 8 * s,
            .heroSpacing = 2 * s,
            .heroLeadingPadding = 13 * s,
            .heroTitleSpacing = 8 * s,
            .heroTitleGap = 6 * s,
            .heroDetailSpacing = 5 * s,
            .accentBarWidth = 3 * s,
            .emptyStateSpacing = 2 * s};
}

}  // namespace nimbrel::CalendarGlanceMetrics

namespace nimbrel::CalendarGlanceLook {

CalendarGlanceContent content(const CalendarGlanceInputs& inputs, const icu::Calendar* calendar, const QLocale& locale,
                              const QTimeZone& zone) {
    return std::visit(GlanceDecisions{inputs, calendar, locale, zone}, inputs.variant.value);
}

}  // namespace nimbrel::CalendarGlanceLook
