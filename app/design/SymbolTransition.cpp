/*
 * Keeps the outgoing and incoming symbol with one progress value that runs from 0 to 1. show()
 * swaps the pair and restarts the progress; paint() derives both opacities and scales from it, so
 * it holds no drawing state of its own.
 */
#include "app/design/SymbolTransition.h"

#include <algorithm>
#include <utility>

#include <QPainter>

#include "app/design/MotionTokens.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {
namespace {

// How small a replaced symbol becomes as it leaves, and starts as it comes.
constexpr double replacedScale = 0.5;

void paintPart(QPainter& painter, const QRectF& frame, const QString& symbol, RGBAColor color, double opacity,
               double scale) {
    if (opacity <= 0 || symbol.isEmpty()) return;
    const QSizeF size = frame.size() * scale;
    painter.save();
    // Multiplied in, so a painter that is already fading its content fades the symbol along with
    // it.
    painter.setOpacity(painter.opacity() * std::min(opacity, 1.0));
    SymbolImage::paint(painter, QRectF(frame.center() - QPointF(size.width(), size.height()) / 2, size), symbol,
                       toQColor(color));
    painter.restore();
}

}  // namespace

// Progress starts at 1, so the first symbol stands complete without an entrance.
SymbolTransition::SymbolTransition(FrameClock& clock, QString symbol, RGBAColor color)
    : symbol_(std::move(symbol)), color_(color), progress_(clock, 1) {}

void SymbolTransition::setChangeHandler(std::function<void()> handler) {
    progress_.setChangeHandler([handler = std::move(handler)](double) { handler(); });
}

void SymbolTransition::show(const QString& symbol, RGBAColor color, const MotionAnimation& token,
                            ResolvedMotionBehavior motion) {
    if (symbol == symbol_ && color == color_) return;
    // When a change interrupts another, the symbol that was arriving becomes the leaving one and
    // the older one is dropped at once.
    previousSymbol_ = std::exchange(symbol_, symbol);
    previousColor_ = std::exchange(color_, color);
    // A change of colour alone cross-fades at full size, even at full motion.
    replaces_ = motion == ResolvedMotionBehavior::full && previousSymbol_ != symbol_;
    // The jump back to 0 comes first; progress normally rests at 1, so the next call would
    // otherwise have no distance to cover.
    progress_.animateTo(0, MotionAnimation::none());
    progress_.animateTo(1, MotionTokens::forBehavior(token, motion));
}

void SymbolTransition::paint(QPainter& painter, const QRectF& frame) const {
    const double t = std::clamp(progress_.value(), 0.0, 1.0);
    if (progress_.isMoving()) {
        // Half-way through a replacement both symbols stand at 0.75 of their size, each at half
        // opacity.
        paintPart(painter, frame, previousSymbol_, previousColor_, 1 - t, replaces_ ? 1 - (1 - replacedScale) * t : 1);
    }
    // A spring may overshoot: the new symbol grows a little past its size and settles.
    const double scale = replaces_ ? replacedScale + (1 - replacedScale) * progress_.value() : 1;
    paintPart(painter, frame, symbol_, color_, progress_.isMoving() ? t : 1, scale);
}

}  // namespace nimbrel
