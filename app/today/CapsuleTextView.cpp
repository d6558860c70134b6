/*
 * Draws two small fixed-size widgets: a line of text on a capsule, and a symbol centred in its
 * box. Each reports a size hint derived from its content and then paints into whatever rect the
 * layout gives it. The capsule measures itself in the constructor and draws through its picture
 * cache, while the symbol works out its side again for each hint and each paint.
 */
#include "app/today/CapsuleTextView.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {

namespace {

constexpr double insetH = 5;
constexpr double insetV = 1;

}  // namespace

CapsuleTextView::CapsuleTextView(const QString& text, const QFont& font, RGBAColor textColor, RGBAColor fill,
                                 QWidget* parent)
    : QWidget(parent), text_(text), font_(font), textColor_(textColor), fill_(fill) {
    setAccessibleName(text_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QFontMetricsF metrics(font_);
    // Rounded up to whole pixels so the text is never short of room: an advance of 40.3 gives 50.3
    // with both insets, hence 51.
    naturalSize_ = {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_) + 2 * insetH)),
                    static_cast<int>(std::ceil(metrics.height() + 2 * insetV))};
}

QSize CapsuleTextView::sizeHint() const {
    return naturalSize_;
}

void CapsuleTextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    picture_.draw(painter, rect(), {}, [this](QPainter& on) {
        on.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QRectF bounds = rect();
        QPainterPath capsule;
        // A radius of half the height turns both ends into semicircles.
        capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
        on.fillPath(capsule, toQColor(fill_));
        on.setFont(font_);
        on.setPen(toQColor(textColor_));
        on.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, text_);
    });
}

SymbolView::SymbolView(const QString& symbol, double pointSize, RGBAColor color, QWidget* parent)
    : QWidget(parent), symbol_(symbol), pointSize_(pointSize), color_(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SymbolView::sizeHint() const {
    const int side = static_cast<int>(std::ceil(SymbolImage::side(pointSize_)));
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double side = SymbolImage::side(pointSize_);
    // In a box smaller than the symbol the offsets turn negative, so it stays centred: width 10
    // and side 14 start at -2.
    SymbolImage::paint(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), symbol_,
                       toQColor(color_));
}

}  // namespace nimbrel
