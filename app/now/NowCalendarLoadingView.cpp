/*
 * Paints a centred row of a progress mark and two lines of text itself, without child widgets.
 * Measuring and painting draw on the same fonts, mark side and spacings, so the two have to be
 * changed together. Showing and hiding the widget switch the mark's motion, whose redraw handler
 * asks for a repaint, and each paint reads the leading spoke from it.
 */
#include "app/now/NowCalendarLoadingView.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/ProgressMark.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/now/NowOverviewPresentation.h"

namespace nimbrel {
namespace {

using NimbrelLocalization::text;

constexpr double markPoints = 16;

}  // namespace

NowCalendarLoadingView::NowCalendarLoadingView(const AppearanceModel& appearance, FrameClock& frames,
                                               const TimeSource& clock, QWidget* parent)
    : QWidget(parent), appearance_(appearance), markMotion_(frames, clock) {
    // update() queues a repaint instead of painting at once, so several requests may end in one
    // paintEvent().
    markMotion_.setRedrawHandler([this] { update(); });
    setAccessibleName(text("Now") + QStringLiteral(", ") + text("Loading events…"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QFont NowCalendarLoadingView::captionFont() const {
    return scaledFont(appearance_, 10.5, QFont::Medium);
}

QFont NowCalendarLoadingView::titleFont() const {
    return scaledFont(appearance_, 14, QFont::DemiBold);
}

double NowCalendarLoadingView::markSide() const {
    return markPoints * contentScale(appearance_.sizeScale().value());
}

QSize NowCalendarLoadingView::sizeHint() const {
    const NowOverviewMetrics lengths = NowOverviewPresentation::metrics(appearance_.sizeScale().value());
    const QFontMetricsF caption(captionFont());
    const QFontMetricsF title(titleFont());
    const double width =
        markSide() + lengths.loadingSpacing +
        std::max(caption.horizontalAdvance(text("Now")), title.horizontalAdvance(text("Loading events…")));
    // The two lines and their gap decide the height once they outgrow the minimum, as they may
    // with larger fonts.
    const double height =
        std::max(lengths.loadingMinimumHeight, caption.height() + lengths.headerSpacing + title.height());
    // Rounded up, since cutting off the fraction could leave the text short of room: 120.2 becomes
    // 121.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void NowCalendarLoadingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const NowOverviewMetrics lengths = NowOverviewPresentation::metrics(appearance_.sizeScale().value());
    const double side = markSide();
    // The row is centred across the full width.
    const double left = std::max(0.0, (width() - sizeHint().width()) / 2.0);
    // The mark is centred by its own height, apart from the text. In a view 300 wide a row of 120
    // starts at 90; in a view narrower than the row it starts at 0, so that only the right end is
    // cut.
    paintProgressMark(painter, QRectF(left, (height() - side) / 2, side, side), toQColor(DesignTokens::textSecondary),
                      markMotion_.leadSpoke());
    const QFontMetricsF caption(captionFont());
    const QFontMetricsF title(titleFont());
    const double x = left + side + lengths.loadingSpacing;
    // The top of both lines taken as one block and centred in height; y then moves down by the
    // caption and the gap.
    double y = (height() - (caption.height() + lengths.headerSpacing + title.height())) / 2;
    painter.setFont(captionFont());
    painter.setPen(toQColor(DesignTokens::textTertiary));
    // Drawing at a point puts the baseline there, so the ascent is added to the top of the line.
    painter.drawText(QPointF(x, y + caption.ascent()), text("Now"));
    y += caption.height() + lengths.headerSpacing;
    painter.setFont(titleFont());
    painter.setPen(toQColor(DesignTokens::textSecondary));
    painter.drawText(QPointF(x, y + title.ascent()), text("Loading events…"));
}

void NowCalendarLoadingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    markMotion_.setShown(true);
}

void NowCalendarLoadingView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    markMotion_.setShown(false);
}

}  // namespace nimbrel
