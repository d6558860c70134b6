/*
 * Measures and paints one text with the same font and the same line breaking, so the height
 * reported for a width matches the lines drawn at it. The font is built anew on each call, so both
 * follow the appearance as it is then.
 */
#include "app/now/OverviewTextView.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/WrappedText.h"

namespace nimbrel {
namespace {

// The widest a text asks to be, in points; a longer one wraps or is cut.
constexpr double widestIdealText = 1000;
// The narrowest a text is squeezed to.
constexpr double narrowestText = 40;

}  // namespace

OverviewTextView::OverviewTextView(const AppearanceModel& appearance, QString text, OverviewTextStyle style,
                                   QWidget* parent)
    : QWidget(parent), appearance_(appearance), text_(std::move(text)), style_(style) {
    setAccessibleName(text_);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth(), and wrapped lines would not get
    // their height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont OverviewTextView::font() const {
    return scaledFont(appearance_, style_.fontSize, style_.weight);
}

QStringList OverviewTextView::lines(double width) const {
    return WrappedText::lines(text_, font(), width, style_.maximumLines);
}

int OverviewTextView::heightForWidth(int width) const {
    const double lineHeight = QFontMetricsF(font()).height();
    // Rounded up so the last line is not clipped: three lines of 14.5 need 43.5, which becomes 44.
    return static_cast<int>(std::ceil(static_cast<double>(lines(width).size()) * lineHeight));
}

QSize OverviewTextView::sizeHint() const {
    // The ideal width comes from the first line laid out in 1000 points, so a long text does not
    // ask for its full length. The height is then taken at the width found.
    const QString first = WrappedText::lines(text_, font(), widestIdealText, 1).front();
    const int width =
        static_cast<int>(std::ceil(std::max(QFontMetricsF(font()).horizontalAdvance(first), narrowestText)));
    return {width, heightForWidth(width)};
}

QSize OverviewTextView::minimumSizeHint() const {
    const int width = static_cast<int>(narrowestText);
    return {width, heightForWidth(width)};
}

void OverviewTextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont textFont = font();
    const QFontMetricsF metrics(textFont);
    painter.setFont(textFont);
    painter.setPen(toQColor(style_.color));
    double y = 0;
    for (const QString& line : lines(width())) {
        painter.drawText(QRectF(0, y, width(), metrics.height()), static_cast<int>(style_.alignment | Qt::AlignVCenter),
                         line);
        y += metrics.height();
    }
}

}  // namespace nimbrel
