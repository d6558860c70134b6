/*
 * Paints two left-aligned lines of text, a headline over a fainter detail, in a widget of fixed
 * height. Sizing and painting both go through the same font and spacing helpers, which ask the
 * appearance anew on each call, so the height reserved by sizeHint() matches what paintEvent()
 * uses. The texts are set at construction and do not change afterwards.
 */
#include "app/expanded/MediaDuoEmptyStateView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/expanded/MediaDuoPresentation.h"

namespace nimbrel {

// The appearance is kept by reference and read at each sizing and painting, so it must outlive the
// view.
MediaDuoEmptyStateView::MediaDuoEmptyStateView(const AppearanceModel& appearance, QString headline, QString detail,
                                               QWidget* parent)
    : QWidget(parent), appearance_(appearance), headline_(std::move(headline)), detail_(std::move(detail)) {
    // The separator is added only when there is a detail; the loading state of the calendar
    // column, for one, comes with a headline alone.
    setAccessibleName(detail_.isEmpty() ? headline_ : headline_ + QStringLiteral(", ") + detail_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont MediaDuoEmptyStateView::headlineFont() const {
    return scaledMediaFont(appearance_, 13, QFont::DemiBold);
}

QFont MediaDuoEmptyStateView::detailFont() const {
    return scaledMediaFont(appearance_, 11.5, QFont::Normal);
}

double MediaDuoEmptyStateView::spacing() const {
    return MediaDuoPresentation::metrics(appearance_.sizeScale().value()).emptyStateSpacing;
}

// Asks for the wider of the two uncut texts. The detail's line height is counted even when the
// detail is empty, so the height does not depend on the text. Rounding up keeps a fractional text
// height from being clipped.
QSize MediaDuoEmptyStateView::sizeHint() const {
    const QFontMetricsF headline(headlineFont());
    const QFontMetricsF detail(detailFont());
    const double width = std::max(headline.horizontalAdvance(headline_), detail.horizontalAdvance(detail_));
    return {static_cast<int>(std::ceil(width)),
            static_cast<int>(std::ceil(headline.height() + spacing() + detail.height()))};
}

void MediaDuoEmptyStateView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont headline = headlineFont();
    const QFontMetricsF headlineMetrics(headline);
    painter.setFont(headline);
    painter.setPen(toQColor(DesignTokens::textSecondary));
    painter.drawText(QRectF(0, 0, width(), headlineMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     headlineMetrics.elidedText(headline_, Qt::ElideRight, width()));
    const QFont detail = detailFont();
    const QFontMetricsF detailMetrics(detail);
    painter.setFont(detail);
    painter.setPen(toQColor(DesignTokens::textTertiary));
    // The detail starts below the headline's height plus the spacing, the same sum that sizeHint()
    // builds its height from.
    painter.drawText(QRectF(0, headlineMetrics.height() + spacing(), width(), detailMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, detailMetrics.elidedText(detail_, Qt::ElideRight, width()));
}

}  // namespace nimbrel
