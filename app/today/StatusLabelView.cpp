/*
 * Measures and paints a glyph with wrapped text beside it. The line breaking in linesFor feeds
 * both the height reported to the layout and the lines painted, so the two agree at a given width.
 * Whether the view is loading is settled in the constructor by creating the mark's motion or not;
 * painting, showing and hiding then test that pointer. The motion asks for repaints and is told
 * when the view appears and disappears.
 */
#include "app/today/StatusLabelView.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include "app/design/ProgressMark.h"
#include "app/design/ProgressMarkMotion.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {

StatusLabelView::StatusLabelView(const QString& symbol, const QString& text, RGBAColor tint, bool isLoading,
                                 Style style, FrameClock& frames, const TimeSource& clock, QWidget* parent)
    : QWidget(parent), symbol_(symbol), text_(text), tint_(tint), style_(std::move(style)) {
    if (isLoading) {
        // The motion belongs to the view, so its handler can capture this.
        markMotion_ = std::make_unique<ProgressMarkMotion>(frames, clock);
        markMotion_->setRedrawHandler([this] { update(); });
    }
    setAccessibleName(text_);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Defined here because the header only declares ProgressMarkMotion, and unique_ptr needs the
// complete type to delete it.
StatusLabelView::~StatusLabelView() = default;

double StatusLabelView::textLeft() const {
    return style_.glyphFrameWidth + style_.spacing;
}

QStringList StatusLabelView::linesFor(double textWidth) const {
    QTextLayout layout(text_, style_.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the next createLine, which starts where this line ends. At
        // least 1 is used because a view narrower than the glyph frame and spacing leaves zero or
        // less for text.
        line.setLineWidth(std::max(1.0, textWidth));
        // With a maximum of 2, the first line wraps normally and the second takes all the
        // remaining text, which elidedText leaves whole if it fits. A maximum of 0 skips this, and
        // wrapping goes on to the end of the text.
        if (style_.maximumLines > 0 && lines.size() == style_.maximumLines - 1) {
            // The last line allowed takes the rest, cut with an ellipsis.
            const QString rest = text_.mid(line.textStart());
            lines.append(QFontMetricsF(style_.font).elidedText(rest, Qt::ElideRight, textWidth));
            break;
        }
        // Trimming drops the space at which the line was broken.
        lines.append(text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QStringList StatusLabelView::shownLines() const {
    return linesFor(width() - textLeft());
}

int StatusLabelView::heightForWidth(int width) const {
    const QFontMetricsF metrics(style_.font);
    const auto lineCount = static_cast<double>(std::max<qsizetype>(1, linesFor(width - textLeft()).size()));
    // The leading after the last line is not counted: two lines at a spacing of 16 with a leading
    // of 1 take 31. Empty text still counts as one line, and the glyph's side is the least height.
    const double textHeight = lineCount * metrics.lineSpacing() - metrics.leading();
    return static_cast<int>(std::ceil(std::max(textHeight, SymbolImage::side(style_.glyphPointSize))));
}

QSize StatusLabelView::sizeHint() const {
    const double width = textLeft() + QFontMetricsF(style_.font).horizontalAdvance(text_);
    // Rounded up because a fraction of a pixel too little could wrap the last word.
    const int whole = static_cast<int>(std::ceil(width));
    return {whole, heightForWidth(whole)};
}

QSize StatusLabelView::minimumSizeHint() const {
    // Room for about four average characters after the glyph: 20 to the text and 7 a character
    // give 48.
    const int width = static_cast<int>(std::ceil(textLeft() + QFontMetricsF(style_.font).averageCharWidth() * 4));
    return {width, heightForWidth(width)};
}

void StatusLabelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QFontMetricsF metrics(style_.font);
    const QStringList lines = shownLines();
    const double textHeight = static_cast<double>(std::max<qsizetype>(1, lines.size())) * metrics.lineSpacing();
    const double top = (height() - textHeight) / 2;
    const double side = SymbolImage::side(style_.glyphPointSize);
    // The glyph is centred on the view's full height, so beside several lines it sits at their
    // middle, not at the first.
    const QRectF glyph((style_.glyphFrameWidth - side) / 2, (height() - side) / 2, side, side);
    if (markMotion_) {
        paintProgressMark(painter, glyph, toQColor(tint_), markMotion_->leadSpoke());
    } else {
        SymbolImage::paint(painter, glyph, symbol_, toQColor(tint_));
    }
    painter.setFont(style_.font);
    painter.setPen(toQColor(style_.textColor));
    double y = top;
    for (const QString& line : lines) {
        painter.drawText(QRectF(textLeft(), y, width() - textLeft(), metrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += metrics.lineSpacing();
    }
}

void StatusLabelView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Tied to visibility so that the mark turns only while it can be seen; the hide event below
    // stops it.
    if (markMotion_) markMotion_->setShown(true);
}

void StatusLabelView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (markMotion_) markMotion_->setShown(false);
}

}  // namespace nimbrel
