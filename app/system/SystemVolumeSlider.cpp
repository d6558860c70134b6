/*
 * Maps a level of 0...1 onto the whole-number positions of a QSlider and separates changes made by
 * the program from those made by the user. Both kinds pass through valueChanged, and the showing_
 * flag tells them apart.
 */
#include "app/system/SystemVolumeSlider.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace nimbrel {

// The handlers are called without a check, so all three must be set: calling an empty
// std::function throws.
SystemVolumeSlider::SystemVolumeSlider(Handlers handlers, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), handlers_(std::move(handlers)) {
    setRange(0, resolution);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: rgba(255, 255, 255, 46); }"
        "QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: white; }"
        "QSlider::handle:horizontal { width: 14px; height: 14px; margin: -5px 0; border-radius: 7px;"
        " background: white; }"));
    connect(this, &QSlider::valueChanged, this, [this](int) {
        if (!showing_) handlers_.value(fraction());
    });
    connect(this, &QSlider::sliderPressed, this, [this] { handlers_.editing(true); });
    connect(this, &QSlider::sliderReleased, this, [this] { handlers_.editing(false); });
}

void SystemVolumeSlider::showFraction(double fraction) {
    // Rounded to the nearest position: 0.4567 gives 457, which fraction() returns as 0.457.
    const int position = static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * resolution));
    if (position == value()) return;
    // setValue() emits valueChanged before it returns, so the flag need only be set around this
    // call.
    showing_ = true;
    setValue(position);
    showing_ = false;
}

double SystemVolumeSlider::fraction() const {
    return static_cast<double>(value()) / resolution;
}

void SystemVolumeSlider::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        handlers_.step(event->key() == Qt::Key_Right ? 1 : -1);
        event->accept();
        return;
    }
    // Other keys, such as Page Up, change the value here and are reported through valueChanged.
    QSlider::keyPressEvent(event);
}

void SystemVolumeSlider::mousePressEvent(QMouseEvent* event) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (event->button() == Qt::LeftButton && !handle.contains(event->position().toPoint())) {
        // The handle comes under the pointer, where the press then takes hold of it.
        setValue(valueAt(event->position().x()));
    }
    // Runs after the move, so a changed level is reported before editing(true).
    QSlider::mousePressEvent(event);
}

int SystemVolumeSlider::valueAt(double x) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's centre travels the groove less one handle width. With a groove of 200 from 0
    // and a handle of 14, the span is 186, and x = 100 gives position 93, value 500.
    const int span = groove.width() - handle.width();
    const int position = static_cast<int>(std::lround(x - groove.left() - handle.width() / 2.0));
    return QStyle::sliderValueFromPosition(minimum(), maximum(), std::clamp(position, 0, std::max(span, 0)), span);
}

}  // namespace nimbrel
