/*
 * Draws a centred row of capsule bars: PlayingIndicatorLook gives their heights and opacities,
 * PlayingIndicatorMotion the time and the blend between still and live. Show and hide events pass
 * the visibility to the motion, which asks for repaints through its redraw handler; paintEvent
 * only reads the motion's present state. The static paint uses no member of the widget, so other
 * surfaces can draw the same meter.
 */
#include "app/expanded/PlayingIndicatorBars.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "app/design/QtColor.h"
#include "app/expanded/PlayingIndicatorLook.h"

namespace nimbrel {
namespace {

// Has to equal the spacing that PlayingIndicatorLook::width counts, or the row drawn in paint is
// no longer centred.
constexpr double barSpacing = 2;

}  // namespace

PlayingIndicatorBars::PlayingIndicatorBars(const AppearanceModel& appearance, FrameClock& frames,
                                           const TimeSource& clock, bool animating, int count, double scale,
                                           const RGBAColor& tint, QWidget* parent)
    : QWidget(parent),
      animating_(animating),
      count_(count),
      scale_(scale),
      tint_(tint),
      motion_(appearance, frames, clock) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // The size depends on count_ and scale_ alone, which nothing changes after construction, so
    // fixing it once is enough.
    setFixedSize(sizeHint());
    motion_.setRedrawHandler([this] { update(); });
}

void PlayingIndicatorBars::setTint(const RGBAColor& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    update();
}

QSize PlayingIndicatorBars::sizeHint() const {
    return QSize(static_cast<int>(std::ceil(PlayingIndicatorLook::width(count_, scale_))),
                 static_cast<int>(std::ceil(PlayingIndicatorLook::height(scale_))));
}

void PlayingIndicatorBars::paint(QPainter& painter, const QRectF& rect, int count, double scale, double liveness,
                                 double seconds, const RGBAColor& tint) {
    const double barWidth = PlayingIndicatorLook::barWidth(scale);
    // Three bars at scale 1 take 3 × 2.4 + 2 × 2 = 11.2, so the first one starts 5.6 left of the
    // centre.
    double x = rect.center().x() - PlayingIndicatorLook::width(count, scale) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const PlayingIndicatorLook::Bar& bar : PlayingIndicatorLook::bars(count, scale, liveness, seconds)) {
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(x, rect.center().y() - bar.height / 2, barWidth, bar.height), barWidth / 2,
                               barWidth / 2);
        painter.fillPath(capsule, toQColor({tint.red, tint.green, tint.blue, tint.alpha * bar.opacity}));
        x += barWidth + barSpacing * scale;
    }
    painter.restore();
}

void PlayingIndicatorBars::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), count_, scale_, motion_.liveness(), motion_.seconds(), tint_);
}

void PlayingIndicatorBars::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateMotion();
}

void PlayingIndicatorBars::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateMotion();
}

void PlayingIndicatorBars::updateMotion() {
    motion_.update(isVisible(), animating_);
}

}  // namespace nimbrel
