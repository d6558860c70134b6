/*
 * Measures and paints one text on a filled capsule. sizeHint() and paintEvent() each build the
 * font from the appearance model when they run, so text and capsule fit each other as long as both
 * see the same size scale. This class does not observe the scale; ConnectivityView makes new
 * badges each time it rebuilds its row.
 */
#include "app/expanded/CapsuleBadgeView.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/expanded/ConnectivityPresentation.h"

namespace nimbrel {
namespace {

constexpr double fontSize = 9;

}  // namespace

CapsuleBadgeView::CapsuleBadgeView(const AppearanceModel& appearance, const QString& text, QWidget* parent)
    : QWidget(parent), appearance_(appearance), text_(text) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CapsuleBadgeView::sizeHint() const {
    const double scale = appearance_.sizeScale().value();
    const QFontMetricsF metrics(scaledFont(appearance_, fontSize, QFont::DemiBold));
    const double width = metrics.horizontalAdvance(text_) +
                         2 * ConnectivityPresentation::badgeHorizontalPadding.at(scale);
    const double height = metrics.height() + 2 * ConnectivityPresentation::badgeVerticalPadding.at(scale);
    // Rounded up, because a width of 41.2 cut to 41 could clip the last letter.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void CapsuleBadgeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF bounds = rect();
    QPainterPath capsule;
    // Half the shorter side is the largest radius that fits: a badge of 50 by 16 gets 8.
    const double radius = std::min(bounds.width(), bounds.height()) / 2;
    ContinuousRoundedRect::add(capsule, bounds, radius, radius);
    painter.fillPath(capsule, toQColor(DesignTokens::fillTertiary));
    painter.setFont(scaledFont(appearance_, fontSize, QFont::DemiBold));
    painter.setPen(toQColor(DesignTokens::textSecondary));
    painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, text_);
}

}  // namespace nimbrel
