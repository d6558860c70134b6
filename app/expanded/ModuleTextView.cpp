/*
 * Measures and paints a stack of wrapped texts beside an optional symbol. heightForWidth() and
 * paintEvent() share symbolSpace(), layOut() and blocksHeight(), so the height given to the layout
 * agrees with what is drawn; a change to one side must reach the other. No layout is cached: every
 * call measures again at the current size scale.
 */
#include "app/expanded/ModuleTextView.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/design/WrappedText.h"

namespace nimbrel {
namespace {

// Space between the symbol and the texts, at scale 1.
constexpr double symbolGap = 8;
// The narrowest the texts are squeezed to.
constexpr double narrowestText = 40;

}  // namespace

ModuleTextView::ModuleTextView(const AppearanceModel& appearance, ModuleText text, QWidget* parent)
    : QWidget(parent), appearance_(appearance), text_(std::move(text)) {
    setAccessibleName(text_.accessibleName);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    scaleObservation_ = appearance_.sizeScale().addObserver([this](double) {
        updateGeometry();
        update();
    });
}

void ModuleTextView::setText(ModuleText text) {
    // Equal content returns early and spares a new layout and a repaint.
    if (text == text_) return;
    text_ = std::move(text);
    setAccessibleName(text_.accessibleName);
    updateGeometry();
    update();
}

double ModuleTextView::symbolSide() const {
    // The symbol takes its size from the first line, so without lines there is none to draw.
    if (!text_.symbol || text_.lines.empty()) return 0;
    return SymbolImage::side(appearance_.scaledFontSize(text_.lines.front().fontSize));
}

double ModuleTextView::symbolSpace() const {
    const double side = symbolSide();
    // The gap counts only with a symbol: a side of 16 and a content scale of 1 take 24.
    return side > 0 ? side + symbolGap * contentScale(appearance_.sizeScale().value()) : 0;
}

std::vector<ModuleTextView::Block> ModuleTextView::layOut(double width) const {
    std::vector<Block> blocks;
    for (const ModuleTextLine& line : text_.lines) {
        QFont font = scaledFont(appearance_, line.fontSize, line.weight);
        QStringList pieces = WrappedText::lines(line.text, font, width, line.maximumLines);
        // The font is moved only here, after the wrapping has used it.
        blocks.push_back({std::move(font), std::move(pieces), line.color});
    }
    return blocks;
}

double ModuleTextView::blocksHeight(const std::vector<Block>& blocks) const {
    double total = 0;
    for (const Block& block : blocks)
        total += static_cast<double>(block.pieces.size()) * QFontMetricsF(block.font).height();
    // The gap lies between texts, not between the wrapped pieces of one text. Two pieces 15 high
    // and one 12 high with a gap of 2 make 44.
    if (blocks.size() > 1) total += text_.lineGap * static_cast<double>(blocks.size() - 1);
    return total;
}

int ModuleTextView::heightForWidth(int width) const {
    const double textHeight = blocksHeight(layOut(std::max(0.0, width - symbolSpace())));
    // The symbol may be taller than the texts, so the larger height counts; rounding up keeps a
    // fraction of a pixel from being cut off.
    return static_cast<int>(std::ceil(std::max(textHeight, symbolSide())));
}

QSize ModuleTextView::sizeHint() const {
    double widest = 0;
    for (const ModuleTextLine& line : text_.lines) {
        const QFontMetricsF metrics(scaledFont(appearance_, line.fontSize, line.weight));
        // Measured unwrapped, so the preferred width lets the longest text stand on one line.
        widest = std::max(widest, metrics.horizontalAdvance(line.text));
    }
    const int width = static_cast<int>(std::ceil(symbolSpace() + std::max(widest, narrowestText)));
    return {width, heightForWidth(width)};
}

QSize ModuleTextView::minimumSizeHint() const {
    // The height belongs to this narrow width, where texts may wrap onto more lines than at the
    // preferred one.
    const int width = static_cast<int>(std::ceil(symbolSpace() + narrowestText));
    return {width, heightForWidth(width)};
}

void ModuleTextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double space = symbolSpace();
    const std::vector<Block> blocks = layOut(std::max(0.0, width() - space));
    // A side above 0 also proves that the symbol and a first line exist, which the dereference and
    // front() below rely on.
    if (const double side = symbolSide(); side > 0) {
        SymbolImage::paint(painter, QRectF(0, (height() - side) / 2, side, side), *text_.symbol,
                           toQColor(text_.symbolColor.value_or(text_.lines.front().color)));
    }
    // Texts taller than the view start at the top instead of above it: 44 in a height of 40 gives
    // 0, not -2.
    double y = std::max(0.0, (height() - blocksHeight(blocks)) / 2);
    for (const Block& block : blocks) {
        // Comparing addresses finds the first block, which works because the loop takes
        // references.
        if (&block != &blocks.front()) y += text_.lineGap;
        const QFontMetricsF metrics(block.font);
        painter.setFont(block.font);
        painter.setPen(toQColor(block.color));
        for (const QString& piece : block.pieces) {
            // drawText() places the baseline at the point, hence the added ascent.
            painter.drawText(QPointF(space, y + metrics.ascent()), piece);
            y += metrics.height();
        }
    }
}

}  // namespace nimbrel
