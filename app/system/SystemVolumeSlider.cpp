#include "app/system/SystemVolumeSlider.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>

namespace nimbrel {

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
    const int position = static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * resolution));
    if (position == value()) return;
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
    QSlider::keyPressEvent(event);
}

}  // namespace nimbrel
