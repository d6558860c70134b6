/*
 * Measures and paints a tile whose symbol and value form a centred row, with an optional detail
 * centred beneath. New content enters through setContent, which asks the layout to measure again
 * and the widget to repaint. Sizing and painting both wrap their text through valueLines and
 * detailLines, so the height reported for a width matches what is drawn at that width. Fonts and
 * lengths are derived from the appearance at each use and not cached, and the appearance is held
 * by reference, so it must outlive the tile.
 */
#include "app/system/SystemMetric.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/design/WrappedText.h"

namespace nimbrel {

namespace {

constexpr ScaledLength metricRowSpacing{5};
constexpr ScaledLength metricLineSpacing{3};
constexpr int detailLineLimit = 2;

}  // namespace

SystemMetric::SystemMetric(const AppearanceModel& appearance, const QString& title, bool compact, int valueLineLimit,
                           QWidget* parent)
    : QWidget(parent), appearance_(appearance), compact_(compact), valueLineLimit_(valueLineLimit) {
    setAccessibleName(title);
    // Preferred lets a layout stretch or squeeze a compact tile, while Fixed holds the others to
    // the width of sizeHint. The height depends on the width through wrapping, so the policy must
    // also announce height-for-width.
    QSizePolicy policy(compact ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SystemMetric::setContent(const SystemMetricContent& content) {
    if (content == content_) return;
    content_ = content;
    setAccessibleDescription(content.detail ? content.value + QStringLiteral(", ") + *content.detail : content.value);
    setToolTip(content.detail ? content.value + QStringLiteral(" · ") + *content.detail : content.value);
    // Content of another length changes both the ideal width and the wrapped height, so the layout
    // has to ask again. The repaint is requested separately because the size may stay the same.
    updateGeometry();
    update();
}

double SystemMetric::scale() const {
    return contentScale(appearance_.sizeScale().value());
}

QFont SystemMetric::valueFont() const {
    return scaledFont(appearance_, 12, QFont::DemiBold);
}

QFont SystemMetric::detailFont() const {
    return scaledFont(appearance_, 10, QFont::Medium);
}

double SystemMetric::symbolSide() const {
    return SymbolImage::side(appearance_.scaledFontSize(12));
}

QStringList SystemMetric::valueLines(double width) const {
    // The symbol and its gap come off the width first. The floor of 1 keeps the wrapping width
    // positive when the tile is narrower than those two.
    const double textWidth = std::max(1.0, width - symbolSide() - metricRowSpacing.at(scale()));
    return WrappedText::lines(content_.value, valueFont(), textWidth, valueLineLimit_);
}

QStringList SystemMetric::detailLines(double width) const {
    if (!content_.detail) return {};
    return WrappedText::lines(*content_.detail, detailFont(), std::max(1.0, width), detailLineLimit);
}

QSize SystemMetric::sizeHint() const {
    const QFontMetricsF value(valueFont());
    const QFontMetricsF detail(detailFont());
    double width = symbolSide() + metricRowSpacing.at(scale()) + value.horizontalAdvance(content_.value);
    if (content_.detail) width = std::max(width, detail.horizontalAdvance(*content_.detail));
    // Rounding up keeps the value on one line at its ideal width: a symbol of 15, a gap of 5 and a
    // text of 40.3 need 60.3, and 61 leaves 41 for the text.
    const int ideal = static_cast<int>(std::ceil(width));
    return {ideal, heightForWidth(ideal)};
}

int SystemMetric::heightForWidth(int width) const {
    // The symbol sets the least row height, so a single line shorter than it does not make the row
    // lower.
    const double valueHeight =
        std::max(symbolSide(), QFontMetricsF(valueFont()).lineSpacing() * valueLines(width).size());
    double height = valueHeight;
    if (content_.detail) {
        height += metricLineSpacing.at(scale()) + QFontMetricsF(detailFont()).lineSpacing() * detailLines(width).size();
    }
    return static_cast<int>(std::ceil(height));
}

void SystemMetric::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double c = scale();
    const QFontMetricsF value(valueFont());
    const QStringList lines = valueLines(width());
    // The widest wrapped line, not the width on offer, sets the row's width, so symbol and text
    // are centred together as one group.
    double lineWidth = 0;
    for (const QString& line : lines)
        lineWidth = std::max(lineWidth, value.horizontalAdvance(line));
    const double side = symbolSide();
    const double rowHeight = std::max(side, value.lineSpacing() * lines.size());
    const double rowWidth = side + metricRowSpacing.at(c) + lineWidth;
    // These are the same terms heightForWidth adds up; a change to one must be made in the other,
    // or the detail is cut off or sits off centre.
    const double detailHeight = content_.detail ? metricLineSpacing.at(c) + QFontMetricsF(detailFont()).lineSpacing() *
                                                                                detailLines(width()).size()
                                                : 0;
    // Centres row and detail as one block: in a height of 50, a row of 16 and a detail of 14 start
    // at 10. A block too tall for the tile starts at 0 and loses its lower end, not its first
    // line.
    double y = std::max(0.0, (height() - rowHeight - detailHeight) / 2);
    double x = std::max(0.0, (width() - rowWidth) / 2);
    SymbolImage::paint(painter, QRectF(x, y + (rowHeight - side) / 2, side, side), content_.symbol,
                       toQColor(content_.tint));
    x += side + metricRowSpacing.at(c);
    painter.setFont(valueFont());
    painter.setPen(toQColor(DesignTokens::textPrimary));
    // One line of 14 beside a symbol of 16 starts 1 below the row's top, level with the symbol's
    // middle.
    double lineY = y + (rowHeight - value.lineSpacing() * lines.size()) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRectF(x, lineY, lineWidth, value.lineSpacing()), Qt::AlignHCenter | Qt::AlignVCenter, line);
        lineY += value.lineSpacing();
    }
    if (!content_.detail) return;
    y += rowHeight + metricLineSpacing.at(c);
    painter.setFont(detailFont());
    painter.setPen(toQColor(DesignTokens::textTertiary));
    const double detailLine = QFontMetricsF(detailFont()).lineSpacing();
    // The detail is centred on the whole tile, not on the row above, and may be wider than that
    // row.
    for (const QString& line : detailLines(width())) {
        painter.drawText(QRectF(0, y, width(), detailLine), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += detailLine;
    }
}

}  // namespace nimbrel
