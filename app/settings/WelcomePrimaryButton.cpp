/*
 * Draws a capsule button whose fill opacity and scale are animated values. Pointer and press
 * events lead to stateChanged(), which picks the targets; a change of either value asks for a
 * repaint, and paintEvent() reads the values of that moment. A change of accent colour or wanted
 * contrast repaints the button directly, with no animation.
 */
#include "app/settings/WelcomePrimaryButton.h"

#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/MotionTokens.h"
#include "app/design/QtColor.h"

namespace nimbrel {

WelcomePrimaryButton::WelcomePrimaryButton(const QString& title, const AppearanceModel& appearance, QWidget* parent)
    : QAbstractButton(parent), appearance_(appearance) {
    setText(title);
    setAccessibleName(title);
    setMaximumWidth(320);
    setFixedHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    QFont font = this->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    setFont(font);
    opacity_.setChangeHandler([this](double) { update(); });
    scale_.setChangeHandler([this](double) { update(); });
    // Both signals come after isDown() has changed, so the same handler serves press and release.
    connect(this, &QAbstractButton::pressed, this, [this] { stateChanged(MotionTokens::press()); });
    connect(this, &QAbstractButton::released, this, [this] { stateChanged(MotionTokens::press()); });
    appearanceObservations_.push_back(appearance_.accentColor().addObserver([this](const RGBAColor&) { update(); }));
    appearanceObservations_.push_back(appearance_.contrastWanted().addObserver([this](bool) { update(); }));
}

void WelcomePrimaryButton::enterEvent(QEnterEvent* event) {
    // Set before stateChanged(), which reads it to choose the opacity.
    hovering_ = true;
    stateChanged(MotionTokens::controlHover);
    QAbstractButton::enterEvent(event);
}

void WelcomePrimaryButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    stateChanged(MotionTokens::controlHover);
    QAbstractButton::leaveEvent(event);
}

void WelcomePrimaryButton::stateChanged(const MotionAnimation& token) {
    const ResolvedMotionBehavior motion = appearance_.motionBehavior();
    const bool pressed = isDown();
    // A press wins over hovering: 0.8 while down even under the pointer, then 1.0 on release if
    // the pointer is still there.
    opacity_.animateTo(pressed ? 0.8 : hovering_ ? 1.0 : 0.92, MotionTokens::forBehavior(token, motion));
    // The scale takes the press animation whatever token was passed, and its target stays 1
    // outside full motion.
    scale_.animateTo(pressed && motion == ResolvedMotionBehavior::full ? 0.97 : 1,
                     MotionTokens::forBehavior(MotionTokens::press(), motion));
}

void WelcomePrimaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = scale_.value();
    const QRectF bounds = rect();
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    QColor fill = toQColor(appearance_.accentColor().value());
    fill.setAlphaF(fill.alphaF() * static_cast<float>(opacity_.value()));
    painter.fillPath(capsule, fill);
    if (appearance_.contrastWanted().value()) {
        painter.setPen(QPen(toQColor(DesignTokens::contrastStroke), 1));
        // Half the pen's width inwards, so the whole outline falls inside the widget.
        const QRectF inside = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(inside, inside.height() / 2, inside.height() / 2);
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(bounds, Qt::AlignCenter, text());
}

}  // namespace nimbrel
