#pragma once

#include <optional>
#include <string_view>

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include "core/appearance/RGBAColor.h"
#include "core/events/CalendarContent.h"
#include "core/events/Date.h"
#include "core/events/HUDActionKind.h"
#include "platform/clock/ProgramTimeZone.h"

namespace nimbrel {

// What one event chip of the agenda shows and does.
struct AgendaEventChipLook {
    // The event's title, outside text drawn as plain text.
    QString title{};
    // "in 12 min" for a timed event starting within the hour, else its range ("All-day" for an all-day one).
    QString timeLabel{};
    // The bar, title, time and background tint.
    RGBAColor color{};
    bool showsJoinSymbol = false;
    QString toolTip{};
    // "time, title"; what a click does ("Join" or "Open Calendar").
    QString accessibleLabel{};
    QString accessibleHint{};
    // A meeting link is joined through the dispatcher (which opens only an https link with a host);
    // without one the calendar application opens.
    HUDActionKind action = HUDActionKind::openCalendar();

    bool operator==(const AgendaEventChipLook&) const = default;
};

// The lengths of the agenda's rows and chips at the size factor s (the size scale kept in 0.8...1.6).
struct AgendaRowsMetrics {
    double s{};
    double chipSpacing{};      // 7 × s between bar, texts and the end
    double barWidth{};         // 2.5 × s
    double barHeight{};        // 24 × s
    double textSpacing{};      // 1 × s between title and time
    double titleSpacing{};     // 4 × s between title and video symbol
    double joinSymbolSize{};   // 8.5 × s
    double chipPaddingH{};     // 8 × s
    double chipPaddingV{};     // 5 × s
    double chipMinHeight{};    // 36 × s
    double chipRadius{};       // 9 × s
    double overflowPadding{};  // 10 × s
    double statusSpacing{};    // 8 × s
    double glyphWidth{};       // 16 × s
    double statusGap{};        // 6 × s least space before the button
    double statusPadding{};    // 3 × s above and below

    bool operator==(const AgendaRowsMetrics&) const = default;
};

namespace AgendaRowsPresentation {

// Outside text for one line: line breaks and tabs become blanks, and only its first 400 characters are
// kept, more than any line of the page can show, so a very long text is never laid out whole.
QString oneLine(std::string_view text);

// The island's size factor as the Today page uses it: kept in 0.8...1.6.
double sizeFactor(double sizeScale);
AgendaRowsMetrics metrics(double sizeScale);

// The chip time label: relative for a timed event starting more than 0 s and at most 3,600 s after
// `now`, else the range; a running event shows its range, not "now".
QString timeLabel(const CalendarContent& event, Date now, const QLocale& locale = QLocale(),
                  const QTimeZone& zone = programQtTimeZone());

AgendaEventChipLook eventChip(const CalendarContent& event, Date now, bool useCalendarColor,
                              const QLocale& locale = QLocale(), const QTimeZone& zone = programQtTimeZone());

// "+N more" (localized) for the events the grid leaves out.
QString overflowText(int count);

}  // namespace AgendaRowsPresentation
}  // namespace nimbrel
