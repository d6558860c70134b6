/*
 * Decides what the duo card's calendar column says. gather() takes a snapshot of the calendar hub,
 * the preferences and the clock; calendarColumn() turns that snapshot into either event rows with
 * an overflow text and a note, or a headline and detail that explain why there are none. The two
 * outcomes exclude each other. metrics() is independent of both and supplies the card's lengths.
 */
#include "app/expanded/MediaDuoPresentation.h"

#include "app/calendar/CalendarDate.h"
#include "app/calendar/CalendarEventColor.h"
#include "app/calendar/CalendarGlanceFormatter.h"
#include "app/calendar/CalendarGlancePolicy.h"
#include "app/calendar/CalendarHub.h"
#include "app/design/ContentScale.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "core/time/WallClock.h"

namespace nimbrel {

namespace MediaDuoPresentation {
namespace {

using NimbrelLocalization::text;

MediaDuoEventRow row(const CalendarContent& event, bool useCalendarColor, const QLocale& locale,
                     const QTimeZone& zone) {
    const QString title = QString::fromStdString(event.title);
    // The meeting link alone decides the symbol, the hint and the action, which keeps what the row
    // shows in step with what a click does.
    const bool joins = event.joinURLString.has_value();
    return {.id = event.id(),
            .title = title,
            .dotColor = calendarEventColor(event, useCalendarColor),
            .showsJoinSymbol = joins,
            .accessibleLabel = CalendarGlanceFormatter::timeLabel(event, locale, zone) + QStringLiteral(", ") + title,
            .accessibleHint = text(joins ? "Join" : "Open Calendar"),
            .action = joins ? HUDActionKind::joinMeeting(*event.joinURLString) : HUDActionKind::openCalendar()};
}

}  // namespace

// Lengths are given at m = 1: with m = 1.5 the media column is 168 × 1.5 = 252 wide.
// overflowIndent equals dotDiameter plus rowSpacing (11 = 5 + 6), which is where a row's title
// begins; change them together.
MediaDuoMetrics metrics(double sizeScale) {
    const double m = mediaScale(sizeScale);
    return {.mediaColumnWidth = 168 * m,
            .separatorHorizontal = 9 * m,
            .separatorVertical = 18 * m,
            .columnSpacing = 6 * m,
            .headerGap = 2 * m,
            .emptyStateSpacing = 2 * m,
            .eventSpacing = 3 * m,
            .overflowIndent = 11 * m,
            .rowSpacing = 6 * m,
            .dotDiameter = 5 * m,
            .symbolSize = 8.5 * m};
}

MediaDuoCalendarColumn calendarColumn(const MediaDuoCalendarInputs& inputs, const icu::Calendar* calendar,
                                      const QLocale& locale, const QTimeZone& zone) {
    const CalendarContentList remaining =
        CalendarGlancePolicy::remainingEvents(inputs.upcoming, inputs.now, std::nullopt, calendar);
    MediaDuoCalendarColumn column;
    // With five remaining events the loop stops after three rows, and the overflow below reads "+2
    // more". With three or fewer the overflow stays empty.
    for (std::size_t index = 0; index < remaining.size() && index < maximumRows; ++index) {
        column.rows.push_back(row(remaining[index], inputs.useCalendarColor, locale, zone));
    }
    if (remaining.size() > column.rows.size()) {
        column.overflow = localizedFormat("+%d more", static_cast<std::int64_t>(remaining.size() - column.rows.size()));
    }
    // Rows take precedence over the hub's state: events that are known are shown even while the
    // source is loading or unreadable, and missing calendars are then mentioned in the note.
    if (!column.rows.empty()) {
        QStringList notes;
        if (!inputs.calendarApplicationFound) notes.push_back(NimbrelLocalization::text("No calendar application"));
        if (inputs.missing.any()) notes.push_back(CalendarGlanceFormatter::missingLabel(inputs.missing));
        // Joining puts the dot between two notes only; a single note stands alone and none gives
        // an empty text.
        column.note = notes.join(QStringLiteral(" · "));
        return column;
    }
    // The order matters: an unreadable source is reported ahead of calendars still loading, and
    // the empty day is claimed only when neither applies.
    if (inputs.state == CalendarHub::SourceState::unreadable) {
        column.emptyHeadline = NimbrelLocalization::text("Calendar could not be read");
        column.emptyDetail = CalendarGlanceFormatter::unreadDetail(inputs.missing);
    } else if (inputs.state == CalendarHub::SourceState::loading || inputs.missing.loading) {
        // The detail stays empty here, so the view has the headline alone to show.
        column.emptyHeadline = NimbrelLocalization::text("Loading events…");
    } else {
        column.emptyHeadline = NimbrelLocalization::text("No events today");
        // The day is called clear only if no calendar was read offline; otherwise the detail names
        // the offline state instead.
        column.emptyDetail = inputs.missing.offline ? CalendarGlanceFormatter::offlineLabel(*inputs.missing.offline)
                                                    : NimbrelLocalization::text("Your day is clear");
    }
    return column;
}

}  // namespace MediaDuoPresentation

namespace MediaDuoGathering {

// Both pointers may be null. Without a hub the list is empty and nothing counts as missing, so the
// column ends in "No events today" rather than in an error. calendarApplicationFound is not filled
// in and keeps its default of true; a caller that knows the outcome of a click has to set it on
// the result.
MediaDuoCalendarInputs gather(const CalendarHub* calendarHub, const HUDPreferencesModel* preferences,
                              const WallClock& wallClock) {
    return {.upcoming = calendarHub ? calendarHub->upcoming().value() : CalendarContentList(),
            .state = calendarHub ? calendarHub->sourceState().value() : CalendarHub::SourceState::empty,
            .missing = calendarHub ? calendarHub->missing() : CalendarsMissing(),
            .now = CalendarDate::fromWallInstant(wallClock.now()),
            .useCalendarColor = preferences ? preferences->calendar().value().useCalendarColor : true};
}

}  // namespace MediaDuoGathering
}  // namespace nimbrel
