/*
 * Turns an event and the present time into what an agenda chip shows, and a size scale into the
 * agenda's lengths. The functions keep no state of their own. eventChip brings the text side
 * together: it passes the title through oneLine, takes the label from timeLabel and lets the
 * presence of a join link decide symbol, hint and action. metrics goes through sizeFactor, so code
 * that uses either works with the same limited factor.
 */
#include "app/today/AgendaRowsPresentation.h"

#include <algorithm>

#include "app/calendar/CalendarEventColor.h"
#include "app/calendar/CalendarGlanceFormatter.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel::AgendaRowsPresentation {

namespace {

// A timed event this close ahead reads as "in N min".
constexpr double relativeLabelHorizon = 3600;

// Counted in UTF-16 units, so a character that needs a surrogate pair takes two of the 400.
constexpr qsizetype longestLine = 400;

}  // namespace

QString oneLine(std::string_view text) {
    // Bounded before decoding: four bytes at most per character.
    QString line =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min<std::size_t>(text.size(), 4 * longestLine)));
    // A byte cut at 1,600 may split a character, but valid text of that many bytes decodes to at
    // least 533 units, so the broken end falls in what is dropped here.
    if (line.size() > longestLine) {
        qsizetype cut = longestLine;
        // When unit 400 is the first half of a pair, cutting there would leave it without its
        // partner, so 399 units are kept.
        if (line.at(cut - 1).isHighSurrogate()) --cut;
        line.truncate(cut);
    }
    // Replaced one for one, so the length stays the same and a CR LF pair becomes two blanks.
    for (QChar& character : line) {
        if (character == QLatin1Char('\n') || character == QLatin1Char('\r') || character == QLatin1Char('\t') ||
            character == QChar::LineSeparator || character == QChar::ParagraphSeparator) {
            character = QLatin1Char(' ');
        }
    }
    return line;
}

double sizeFactor(double sizeScale) {
    // Written as a negated comparison so that a NaN scale also ends at 0.8. A scale of 0.5 gives
    // 0.8, and 2 gives 1.6.
    if (!(sizeScale > 0.8)) return 0.8;
    return std::min(sizeScale, 1.6);
}

AgendaRowsMetrics metrics(double sizeScale) {
    const double s = sizeFactor(sizeScale);
    return {.s = s,
            .chipSpacing = 7 * s,
            .barWidth = 2.5 * s,
            .barHeight = 24 * s,
            .textSpacing = 1 * s,
            .titleSpacing = 4 * s,
            .joinSymbolSize = 8.5 * s,
            .chipPaddingH = 8 * s,
            .chipPaddingV = 5 * s,
            .chipMinHeight = 36 * s,
            .chipRadius = 9 * s,
            .overflowPadding = 10 * s,
            .statusSpacing = 8 * s,
            .glyphWidth = 16 * s,
            .statusGap = 6 * s,
            .statusPadding = 3 * s};
}

QString timeLabel(const CalendarContent& event, Date now, const QLocale& locale, const QTimeZone& zone) {
    const double ahead = event.startDate.secondsSinceReferenceDate - now.secondsSinceReferenceDate;
    if (!event.isAllDay && ahead > 0 && ahead <= relativeLabelHorizon) {
        return CalendarGlanceFormatter::relativeLabel(event, now, locale, zone);
    }
    return CalendarGlanceFormatter::rangeLabel(event, locale, zone);
}

AgendaEventChipLook eventChip(const CalendarContent& event, Date now, bool useCalendarColor, const QLocale& locale,
                              const QTimeZone& zone) {
    const QString title = oneLine(event.title);
    const QString time = timeLabel(event, now, locale, zone);
    // This one flag picks the hint, the symbol and the action, so what is read out matches what a
    // click does. It also guards the dereference of the link below.
    const bool joins = event.joinURLString.has_value();
    const QString hint = NimbrelLocalization::text(joins ? "Join" : "Open Calendar");
    return {.title = title,
            .timeLabel = time,
            .color = calendarEventColor(event, useCalendarColor),
            .showsJoinSymbol = joins,
            .toolTip = title + QLatin1Char('\n') + time + QLatin1Char('\n') + hint,
            .accessibleLabel = time + QStringLiteral(", ") + title,
            .accessibleHint = hint,
            .action = joins ? HUDActionKind::joinMeeting(*event.joinURLString) : HUDActionKind::openCalendar()};
}

QString overflowText(int count) {
    return localizedFormat("+%d more", count);
}

}  // namespace nimbrel::AgendaRowsPresentation
