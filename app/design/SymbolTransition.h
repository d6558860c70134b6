#pragma once

#include <functional>

#include <QRectF>
#include <QString>

#include "app/design/AnimatedValue.h"
#include "app/design/ResolvedMotionBehavior.h"
#include "core/appearance/RGBAColor.h"

class QPainter;

namespace nimbrel {

class FrameClock;

// A symbol that turns into another (or takes another colour) at the motion level's pace: at full motion
// the old one shrinks away as the new one grows in, when motion is reduced they cross-fade, with motion
// off the new one stands at once. The clock outlives it.
class SymbolTransition {
public:
    SymbolTransition(FrameClock& clock, QString symbol, RGBAColor color);

    // Called whenever the drawing changes.
    void setChangeHandler(std::function<void()> handler);
    // Shows `symbol` in `color`; a change moves with `token` as the motion level resolves it.
    void show(const QString& symbol, RGBAColor color, const MotionAnimation& token, ResolvedMotionBehavior motion);

    const QString& symbol() const { return symbol_; }
    RGBAColor color() const { return color_; }
    bool isMoving() const { return progress_.isMoving(); }
    void paint(QPainter& painter, const QRectF& frame) const;

private:
    QString symbol_;
    RGBAColor color_;
    QString previousSymbol_;
    RGBAColor previousColor_;
    bool replaces_ = false;
    // From the previous symbol (0) to the current one (1).
    AnimatedValue progress_;
};

}  // namespace nimbrel
