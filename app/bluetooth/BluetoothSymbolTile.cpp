/*
 * Paints a device's symbol on a circle and moves the symbol into place the first time the tile is
 * shown. A single progress value drives scale, offset and opacity together. It is animated only if
 * a frame clock was given and motion was full at construction; otherwise progress reads as 1. Each
 * change of the value requests a repaint, and painting reads the value back.
 */
#include "app/bluetooth/BluetoothSymbolTile.h"

#include <cmath>

#include <QPainter>

#include "app/design/AnimatedValue.h"
#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/MotionTokens.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {
namespace {

constexpr double startScale = 0.86;
constexpr double startOffset = 3;
constexpr double startOpacity = 0.55;

}  // namespace

BluetoothSymbolTile::BluetoothSymbolTile(const AppearanceModel& appearance, FrameClock* frames, const QString& symbol,
                                         double side, double symbolSize, QWidget* parent)
    : QWidget(parent), appearance_(appearance), symbol_(symbol), symbolSize_(symbolSize) {
    const int length = static_cast<int>(std::lround(side));
    setFixedSize(length, length);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (frames && appearance_.motionBehavior() == ResolvedMotionBehavior::full) {
        // Starts at 0, so the symbol waits in its starting pose until showEvent() sends it towards
        // 1.
        materialized_ = std::make_unique<AnimatedValue>(*frames, 0.0);
        materialized_->setChangeHandler([this](double) { update(); });
    }
}

BluetoothSymbolTile::~BluetoothSymbolTile() = default;

double BluetoothSymbolTile::materialized() const {
    return materialized_ ? materialized_->value() : 1.0;
}

void BluetoothSymbolTile::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The effect plays once: hiding the tile and showing it again leaves the symbol in place.
    if (shown_ || !materialized_) return;
    shown_ = true;
    // Motion may have changed since construction, so it is read again here.
    const bool full = appearance_.motionBehavior() == ResolvedMotionBehavior::full;
    materialized_->animateTo(1, full ? MotionTokens::expand : MotionAnimation::none());
}

void BluetoothSymbolTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF square(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(DesignTokens::fillQuaternary));
    painter.drawEllipse(square);

    const double progress = materialized();
    // At progress 0.5 the scale is 0.93, the opacity 0.775 and the offset 1.5 points down.
    const double scale = startScale + (1 - startScale) * progress;
    painter.setOpacity(startOpacity + (1 - startOpacity) * progress);
    // The origin moves to the circle's centre before scaling, so the symbol shrinks about its own
    // middle; the circle is already drawn and keeps its size.
    painter.translate(square.center() + QPointF(0, startOffset * (1 - progress)));
    painter.scale(scale, scale);
    const double side = SymbolImage::side(symbolSize_);
    SymbolImage::paint(painter, QRectF(-side / 2, -side / 2, side, side), symbol_, toQColor(DesignTokens::textPrimary));
}

}  // namespace nimbrel
