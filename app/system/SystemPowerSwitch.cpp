/*
 * Paints a rounded track with a knob at one end and turns clicks into requests; the state moves
 * through setOn alone, so a request that setOn does not follow leaves the drawing as it was.
 */
#include "app/system/SystemPowerSwitch.h"

#include <QPainter>
#include <QPainterPath>

#include "app/design/QtColor.h"
#include "app/system/QuietChipLook.h"
#include "app/system/SystemWiFiLook.h"

namespace nimbrel {

namespace {

constexpr double trackWidth = 38;
constexpr double trackHeight = 22;
constexpr double knobInset = 2;
constexpr int touchSide = 44;

}  // namespace

SystemPowerSwitch::SystemPowerSwitch(std::function<void(bool on)> onRequest, QWidget* parent)
    : QAbstractButton(parent), onRequest_(std::move(onRequest)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    // The button is not checkable, so Qt keeps no state of its own; a second click before setOn
    // asks for the same state again.
    connect(this, &QAbstractButton::clicked, this, [this] { onRequest_(!on_); });
}

void SystemPowerSwitch::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    update();
}

QSize SystemPowerSwitch::sizeHint() const {
    return {touchSide, touchSide};
}

void SystemPowerSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setOpacity(isEnabled() ? 1 : QuietChipLook::disabledOpacity);
    const QRectF track((width() - trackWidth) / 2, (height() - trackHeight) / 2, trackWidth, trackHeight);
    QPainterPath path;
    path.addRoundedRect(track, trackHeight / 2, trackHeight / 2);
    painter.fillPath(path, toQColor(on_ ? SystemWiFiLook::blue : RGBAColor::white(1, 0.2)));
    const double knob = trackHeight - 2 * knobInset;
    // The knob is 22 - 2 * 2 = 18 wide: off, it starts 2 from the track's left edge; on, it starts
    // at 38 - 2 - 18 = 18.
    const double x = on_ ? track.right() - knobInset - knob : track.left() + knobInset;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + knobInset, knob, knob));
}

}  // namespace nimbrel
