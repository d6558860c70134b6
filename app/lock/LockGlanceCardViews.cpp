/*
 * Paints the timer and calendar bodies of the lock card through one shared routine. Each view
 * keeps the value it was given, schedules a repaint when a setter replaces it, and turns it into
 * two lines of text in its paint event. The routine draws the icon first, because the icon's right
 * edge decides where the text starts and how wide it may be. The calendar view wraps its title
 * beforehand, so it works out that same width itself.
 */
#include "app/lock/LockGlanceCardViews.h"

#include <QPainter>
#include <QTextLayout>

#include "app/calendar/CalendarGlanceFormatter.h"
#include "app/design/DesignTokens.h"
#include "app/design/DurationFormatting.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/lock/LockInk.h"

namespace nimbrel {

namespace {

struct GlanceIcon {
    const char* symbol;
    double symbolSize;
    double disc;
    double spacing;
};

constexpr GlanceIcon timerIcon{"timer", 30, 56, 16};
constexpr GlanceIcon calendarIcon{"calendar", 24, 48, 14};

// Paints the icon at the leading edge, vertically centred; returns where the text column starts.
double paintIcon(QPainter& painter, const QRectF& bounds, const GlanceIcon& icon) {
    const QRectF disc(bounds.left(), bounds.center().y() - icon.disc / 2, icon.disc, icon.disc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(DesignTokens::tintTimer.withOpacity(0.14)));
    painter.drawEllipse(disc);
    const double side = SymbolImage::side(icon.symbolSize);
    SymbolImage::paint(painter, QRectF(disc.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                       QString::fromLatin1(icon.symbol), toQColor(DesignTokens::tintTimer));
    // For the timer icon in a view that starts at 0 this is 56 + 16 = 72.
    return disc.right() + icon.spacing;
}

QFont subtitleFont() {
    return systemFont(DesignTokens::subtitleFontPointSize, QFont::Normal);
}

struct GlanceLine {
    QFont font;
    QString text;
    // The line's height; its font's when zero.
    double height = 0;
};

// The card: the icon at the leading edge, then the primary line over the secondary one, both centred
// vertically as a column, each with its shadow.
void paintGlance(QWidget& view, const GlanceIcon& icon, const GlanceLine& primary, const GlanceLine& secondary,
                 double spacing) {
    QPainter painter(&view);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const LockInk& ink = LockInk::lightOnDark();
    const double left = paintIcon(painter, view.rect(), icon);
    const double textWidth = std::max(view.width() - left, 0.0);
    const double primaryHeight = primary.height > 0 ? primary.height : QFontMetricsF(primary.font).height();
    // Only the primary line's own height is honoured; the secondary one is measured by its font.
    const double secondaryHeight = QFontMetricsF(secondary.font).height();
    // In a view 100 high, with lines of 38 and 18 and a spacing of 4, the column starts at 20. A
    // column taller than the view gets a negative top and overflows equally at both ends.
    const double top = (view.height() - primaryHeight - spacing - secondaryHeight) / 2;
    painter.setFont(primary.font);
    drawShadowedText(painter, QRectF(left, top, textWidth, primaryHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     primary.text, ink.primary, 0.45 * ink.shadowScale, 1);
    painter.setFont(secondary.font);
    drawShadowedText(painter, QRectF(left, top + primaryHeight + spacing, textWidth, secondaryHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, secondary.text, ink.secondary, 0.40 * ink.shadowScale, 1);
}

// The first `maxLines` lines of `text` wrapped to `width`, the last one elided when more would follow.
QString wrappedLines(const QString& text, const QFont& font, double width, int maxLines) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the next line is created, since it decides where this one
        // ends.
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // Takes all the remaining text, not just this line's part, so the ellipsis appears
            // only when the rest is too wide for one line.
            lines << QFontMetricsF(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        // Trimming drops the space left at the break.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // The breaks are written out so that painting keeps them and the calendar view can count the
    // lines.
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

LockTimerCardView::LockTimerCardView(LockTimerSnapshot snapshot, QWidget* parent)
    : QWidget(parent), snapshot_(std::move(snapshot)) {
    setAttribute(Qt::WA_TranslucentBackground, true);
}

void LockTimerCardView::setSnapshot(LockTimerSnapshot snapshot) {
    snapshot_ = std::move(snapshot);
    update();
}

QString LockTimerCardView::primaryText() const {
    return snapshot_.remaining ? DurationFormatting::clock(*snapshot_.remaining) : QString();
}

QString LockTimerCardView::secondaryText() const {
    // Any phase other than running reads as paused.
    return NimbrelLocalization::text(snapshot_.phase == TimerSnapshot::Phase::running ? "Timer running"
                                                                                      : "Timer paused");
}

void LockTimerCardView::paintEvent(QPaintEvent*) {
    paintGlance(*this, timerIcon, {systemFont(32, QFont::DemiBold, FontDesign::rounded), primaryText()},
                {subtitleFont(), secondaryText()}, 4);
}

LockCalendarCardView::LockCalendarCardView(CalendarContent event, QWidget* parent)
    : QWidget(parent), event_(std::move(event)) {
    setAttribute(Qt::WA_TranslucentBackground, true);
}

void LockCalendarCardView::setEvent(CalendarContent event) {
    event_ = std::move(event);
    update();
}

QString LockCalendarCardView::secondaryText() const {
    if (event_.isAllDay) return NimbrelLocalization::text("All day");
    return CalendarGlanceFormatter::timeLabel(event_);
}

void LockCalendarCardView::paintEvent(QPaintEvent*) {
    const QFont titleFont = systemFont(15, QFont::DemiBold);
    // Must match the width paintGlance leaves beside the icon, or the wrapped lines would not fit
    // their column: a view 300 wide gives 300 - 48 - 14 = 238.
    const double textWidth = std::max(width() - calendarIcon.disc - calendarIcon.spacing, 0.0);
    const QString title = wrappedLines(QString::fromStdString(event_.title), titleFont, textWidth, 2);
    // One newline means two lines. The height is passed on because paintGlance would otherwise
    // reserve a single line for the title.
    const double titleHeight = QFontMetricsF(titleFont).lineSpacing() * double(title.count(QLatin1Char('\n')) + 1);
    paintGlance(*this, calendarIcon, {titleFont, title, titleHeight}, {subtitleFont(), secondaryText()}, 5);
}

}  // namespace nimbrel
