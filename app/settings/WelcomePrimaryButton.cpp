#include "app/settings/WelcomePrimaryButton.h"

#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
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
}

void WelcomePrimaryButton::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void WelcomePrimaryButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void WelcomePrimaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool pressed = isDown();
    const double scale = pressed && appearance_.motionBehavior() == ResolvedMotionBehavior::full ? 0.97 : 1;
    const QRectF bounds = rect();
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    QColor fill = toQColor(appearance_.accentColor());
    fill.setAlphaF(fill.alphaF() * (pressed ? 0.8F : hovering_ ? 1.0F : 0.92F));
    painter.fillPath(capsule, fill);
    if (appearance_.contrastWanted()) {
        painter.setPen(QPen(toQColor(DesignTokens::contrastStroke), 1));
        const QRectF inside = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(inside, inside.height() / 2, inside.height() / 2);
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(bounds, Qt::AlignCenter, text());
}

}  // namespace nimbrel
