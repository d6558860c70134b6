/*
 * Draws a text capsule centred in a button that may be larger than it. The size hint and the
 * capsule measure the title with the same font and insets, but only the hint applies the touch
 * floor. Hover changes the colours; a new title or enabled state asks for a repaint.
 */
#include "app/system/QuietChipButton.h"

#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/system/QuietChipLook.h"
#include "app/system/SystemPageMetrics.h"

namespace nimbrel {

QuietChipButton::QuietChipButton(const AppearanceModel& appearance, FrameClock& clock, const QString& title,
                                 QWidget* parent)
    : IslandButton(appearance, clock, parent), title_(title) {
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    redrawOnChange(appearance.sizeScale());
}

void QuietChipButton::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    setAccessibleName(title);
    // The size policy is fixed, so a layout takes the width from the size hint and must be told
    // that it changed.
    updateGeometry();
    update();
}

double QuietChipButton::scale() const {
    return contentScale(appearance().sizeScale().value());
}

QFont QuietChipButton::titleFont() const {
    // The island's face sets every digit on one advance.
    return scaledFont(appearance(), QuietChipLook::titlePointSize, QFont::DemiBold);
}

QSize QuietChipButton::sizeHint() const {
    const double c = scale();
    const double floor = SystemPageMetrics::touchFloor(c);
    const double width = QFontMetricsF(titleFont()).horizontalAdvance(title_) + 2 * QuietChipLook::horizontalInset * c;
    // At scale 1 with a floor of 44, a title 30 wide gives 50 × 44, and one 20 wide gives 44 × 44.
    // Rounding up keeps fractions from clipping the title.
    return {static_cast<int>(std::ceil(std::max(floor, width))),
            static_cast<int>(std::ceil(std::max(floor, QuietChipLook::capsuleHeight * c)))};
}

QRectF QuietChipButton::capsule() const {
    const double c = scale();
    // The limits keep the capsule inside a button laid out smaller than its hint. In a 50 × 44
    // button at scale 1, it is 24 high and starts at y = 10.
    const double width = std::min<double>(
        this->width(), QFontMetricsF(titleFont()).horizontalAdvance(title_) + 2 * QuietChipLook::horizontalInset * c);
    const double height = std::min<double>(this->height(), QuietChipLook::capsuleHeight * c);
    return {(this->width() - width) / 2, (this->height() - height) / 2, width, height};
}

RGBAColor QuietChipButton::fillFor(ButtonInteraction interaction) const {
    return QuietChipLook::fill(interaction.hovered);
}

void QuietChipButton::changeEvent(QEvent* event) {
    IslandButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) update();
}

void QuietChipButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Set before any drawing, so the fill and the title dim together.
    painter.setOpacity(isEnabled() ? 1 : QuietChipLook::disabledOpacity);
    const QRectF shape = capsule();
    QPainterPath path;
    ContinuousRoundedRect::add(path, shape, shape.height() / 2, shape.height() / 2);
    painter.fillPath(path, toQColor(currentFill()));
    painter.setFont(titleFont());
    painter.setPen(toQColor(QuietChipLook::titleColor(interaction().hovered)));
    painter.drawText(shape, Qt::AlignCenter | Qt::TextSingleLine, title_);
}

}  // namespace nimbrel
