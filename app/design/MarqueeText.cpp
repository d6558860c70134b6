/*
 * Draws a one-line text, either still and elided or sliding through a faded layer. Text, width and
 * motion settings feed updateMode, which picks between the two and runs the frame timer only while
 * scrolling. The timer merely asks for repaints: each paint derives the offset from the clock and
 * phaseStart_, so late or dropped frames do not slow the movement.
 */
#include "app/design/MarqueeText.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/MarqueeMotion.h"
#include "app/design/QtColor.h"
#include "core/time/TimeSource.h"

namespace nimbrel {
namespace {

// At most 30 frames a second while scrolling.
constexpr int marqueeFrameIntervalMilliseconds = 34;

}  // namespace

MarqueeText::MarqueeText(const AppearanceModel& appearance, const TimeSource& clock, const QString& text,
                         const QFont& font, const RGBAColor& color, QWidget* parent)
    : QWidget(parent), appearance_(appearance), clock_(clock), text_(text), font_(font), color_(color) {
    setAccessibleName(text_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    frameTimer_.setInterval(marqueeFrameIntervalMilliseconds);
    connect(&frameTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    intensityObservation_ = appearance_.animationIntensity().addObserver([this](AnimationIntensity) { updateMode(); });
    reduceMotionObservation_ = appearance_.reduceMotion().addObserver([this](bool) { updateMode(); });
    // The width must be measured before updateMode, which compares it with the widget's width.
    measure();
    restartCycle();
    updateMode();
}

void MarqueeText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text_);
    measure();
    // Needed here because updateMode restarts the cycle only when scrolling begins, not when one
    // scrolling text replaces another.
    restartCycle();
    updateMode();
    updateGeometry();
    update();
}

double MarqueeText::currentOffset() const {
    if (!scrolling_) return 0;
    // The overflow follows the current width, so a resize changes the cycle's length without a new
    // measurement.
    const double overflow = std::max(0.0, textWidth_ - width());
    return MarqueeMotion::offset((clock_.now() - phaseStart_).timeInterval(), overflow);
}

QSize MarqueeText::sizeHint() const {
    return QSize(static_cast<int>(std::ceil(textWidth_)), static_cast<int>(std::ceil(QFontMetricsF(font_).height())));
}

// A minimum width of 0 lets a layout squeeze the label below its text, which is what makes it
// scroll or elide.
QSize MarqueeText::minimumSizeHint() const {
    return QSize(0, sizeHint().height());
}

void MarqueeText::measure() {
    textWidth_ = QFontMetricsF(font_).horizontalAdvance(text_);
}

void MarqueeText::restartCycle() {
    phaseStart_ = clock_.now();
}

void MarqueeText::updateMode() {
    const bool scrolls = MarqueeMotion::scrolls(textWidth_, width(), appearance_.motionBehavior());
    // Only the change from still to scrolling restarts the cycle; a label resized while scrolling
    // keeps its phase.
    if (scrolls && !scrolling_) restartCycle();
    scrolling_ = scrolls;
    if (scrolling_) {
        frameTimer_.start();
    } else {
        frameTimer_.stop();
    }
    update();
}

void MarqueeText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMode();
}

void MarqueeText::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    restartCycle();
}

void MarqueeText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor ink = toQColor(color_);
    if (!scrolling_) {
        painter.setFont(font_);
        painter.setPen(ink);
        const QString shown = QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        return;
    }
    // The moving text is drawn into a layer whose two edges are then faded out.
    const qreal ratio = devicePixelRatioF();
    // The layer is sized in device pixels and then told its ratio, so the drawing below still uses
    // the widget's coordinates.
    QImage layer(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        // This painter lives in its own scope so that it has finished with the layer before the
        // layer is drawn.
        QPainter text(&layer);
        text.setFont(font_);
        text.setPen(ink);
        // The rectangle starts left of the layer by the offset; the extra point leaves room for
        // the text's rounded width.
        text.drawText(QRectF(-currentOffset(), 0, textWidth_ + 1, height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
        const double w = width();
        // The fade as a share of the width: 0.04 at 200 points. At 10 points it would be 0.8, and
        // the cap of 0.5 keeps the gradient's stops in order.
        const double fade = std::min(MarqueeMotion::fadeWidth / w, 0.5);
        QLinearGradient mask(0, 0, w, 0);
        mask.setColorAt(0, Qt::transparent);
        mask.setColorAt(fade, Qt::black);
        mask.setColorAt(1 - fade, Qt::black);
        mask.setColorAt(1, Qt::transparent);
        // DestinationIn keeps the text's colour and multiplies its alpha by the mask's, so only
        // the mask's opacity matters, not its black.
        text.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        text.fillRect(QRectF(0, 0, w, height()), mask);
    }
    painter.drawImage(QPointF(0, 0), layer);
}

}  // namespace nimbrel
