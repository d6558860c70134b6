#include "app/expanded/PlayingIndicatorBars.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/QtColor.h"
#include "app/expanded/PlayingIndicatorLook.h"
#include "core/time/TimeSource.h"

namespace nimbrel {
namespace {

constexpr int frameMilliseconds = 33;
constexpr double barSpacing = 2;

}  // namespace

PlayingIndicatorBars::PlayingIndicatorBars(const AppearanceModel& appearance, const TimeSource& clock,
                                           bool animating, int count, double scale, const RGBAColor& tint,
                                           QWidget* parent)
    : QWidget(parent),
      appearance_(appearance),
      clock_(clock),
      animating_(animating),
      count_(count),
      scale_(scale),
      tint_(tint) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFixedSize(sizeHint());
    ticker_.setInterval(frameMilliseconds);
    connect(&ticker_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

bool PlayingIndicatorBars::isLive() const {
    return PlayingIndicatorLook::isLive(animating_, appearance_.motionBehavior());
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

void PlayingIndicatorBars::paint(QPainter& painter, const QRectF& rect, int count, double scale, bool live,
                                 double seconds, const RGBAColor& tint) {
    const double barWidth = PlayingIndicatorLook::barWidth(scale);
    double x = rect.center().x() - PlayingIndicatorLook::width(count, scale) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const PlayingIndicatorLook::Bar& bar : PlayingIndicatorLook::bars(count, scale, live, seconds)) {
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
    const bool live = isLive();
    paint(painter, rect(), count_, scale_, live, live ? clock_.now().sinceOrigin().timeInterval() : 0, tint_);
}

void PlayingIndicatorBars::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateTicking();
}

void PlayingIndicatorBars::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTicking();
}

void PlayingIndicatorBars::updateTicking() {
    if (isLive() && isVisible()) {
        ticker_.start();
    } else {
        ticker_.stop();
    }
}

}  // namespace nimbrel
