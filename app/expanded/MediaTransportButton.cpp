/*
 * Draws a round button from a slot description and animates its symbol when the slot names another
 * one. setSlot() is the way in for changes: it starts or skips the swap, stores the slot, then
 * brings the name, checked state, size and accessible value into line with it. Painting combines
 * the press scale and fill from IslandButton with the swap's two layers, so a press and a swap can
 * run together.
 */
#include "app/expanded/MediaTransportButton.h"

#include <cmath>

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AccessibleActions.h"
#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"
#include "app/expanded/MediaSymbolSwapLook.h"

namespace nimbrel {
namespace {

constexpr double requestedCornerRadius = 12;

MediaSymbolFace faceOf(const MediaTransportSlot& slot) {
    return {slot.symbol, slot.tint, slot.opacity};
}

}  // namespace

MediaTransportButton::MediaTransportButton(const AppearanceModel& appearance, FrameClock& clock,
                                           const MediaTransportSlot& slot, QWidget* parent)
    : IslandButton(appearance, clock, parent), slot_(slot), symbol_(clock, faceOf(slot)) {
    // These functions read the slot and the checked state when asked, so they need no renewal
    // after setSlot().
    AccessibleActions::describe(*this, {.role = [] { return QAccessible::Button; },
                                        .value =
                                            [this] {
                                                return slot_.accessibleValue.empty()
                                                           ? QString()
                                                           : NimbrelLocalization::text(slot_.accessibleValue);
                                            },
                                        .state =
                                            [this](QAccessible::State& state) {
                                                state.checkable = isCheckable();
                                                state.checked = isChecked();
                                            }});
    symbol_.setChangeHandler([this] { update(); });
    applySlotState();
    setFixedSize(sizeHint());
}

// Another symbol starts an animated swap, while a change of tint or opacity alone takes effect at
// once. The comparisons with the old slot have to come before slot_ is overwritten.
void MediaTransportButton::setSlot(const MediaTransportSlot& slot) {
    if (slot.symbol != slot_.symbol) {
        const ResolvedMotionBehavior motion = appearance().motionBehavior();
        // Remembered for the whole swap, so a change of motion level halfway does not switch its
        // style.
        replaces_ = motion == ResolvedMotionBehavior::full;
        symbol_.change(faceOf(slot), MediaSymbolSwapLook::animation(motion));
    } else {
        symbol_.replace(faceOf(slot));
    }
    const bool valueChanged = slot.accessibleValue != slot_.accessibleValue;
    slot_ = slot;
    applySlotState();
    // Sent after slot_ is stored, so an assistive technology that asks back gets the new value.
    if (valueChanged) {
        QAccessibleValueChangeEvent event(this, NimbrelLocalization::text(slot_.accessibleValue));
        QAccessible::updateAccessibility(&event);
    }
    setFixedSize(sizeHint());
    update();
}

void MediaTransportButton::applySlotState() {
    setAccessibleName(NimbrelLocalization::text(slot_.label));
    setToolTip(accessibleName());
    // Checkable comes first, since Qt ignores setChecked() on a button that is not checkable. An
    // unselected slot is neither, and so is not read out as a toggle.
    setCheckable(slot_.selected);
    setChecked(slot_.selected);
}

// Square, with the diameter rounded to the nearest whole unit: 27.5 gives 28.
QSize MediaTransportButton::sizeHint() const {
    const int side = static_cast<int>(std::lround(slot_.diameter));
    return QSize(side, side);
}

RGBAColor MediaTransportButton::fillFor(ButtonInteraction interaction) const {
    return IslandButtonLook::circleFill(interaction, false);
}

double MediaTransportButton::pressedScale() const {
    return IslandButtonLook::circlePressedScale;
}

void MediaTransportButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF bounds(0, 0, slot_.diameter, slot_.diameter);
    const QPointF centre = bounds.center();
    // Moves the origin to the centre and back so that the press scale works about the centre
    // instead of the top left corner. The symbols are drawn under the same transform and shrink
    // with the circle.
    painter.translate(centre);
    painter.scale(currentScale(), currentScale());
    painter.translate(-centre);
    QPainterPath shape;
    const double radius = IslandButtonLook::circleCornerRadius(slot_.diameter, requestedCornerRadius);
    ContinuousRoundedRect::add(shape, bounds, radius, radius);
    painter.fillPath(shape, toQColor(currentFill()));
    // In a replace at progress 0.25 the old symbol has scale 0.8 and opacity 0.5 and the new one
    // is still invisible; at 0.75 the old one is gone and the new one has those values. With no
    // previous symbol the default layer draws the current one at full size.
    const MediaSymbolSwapLayers layers = MediaSymbolSwapLook::layers(symbol_.progress(), replaces_);
    if (symbol_.previous()) paintSymbol(painter, centre, *symbol_.previous(), layers.leaving);
    paintSymbol(painter, centre, symbol_.current(), symbol_.previous() ? layers.arriving : MediaSymbolLayer{});
}

void MediaTransportButton::paintSymbol(QPainter& painter, const QPointF& centre, const MediaSymbolFace& face,
                                       const MediaSymbolLayer& layer) const {
    // Skips the symbol that has no part in this half of a replace.
    if (!(layer.opacity > 0)) return;
    painter.save();
    // The face's own opacity and the swap's multiply: a face at 0.5 halfway through its fade is
    // drawn at 0.25.
    painter.setOpacity(face.opacity * layer.opacity);
    // A face carries no size, so a leaving symbol is drawn at the present slot's symbol size as
    // well.
    const double glyph = SymbolImage::side(slot_.symbolSize) * layer.scale;
    SymbolImage::paint(painter, QRectF(centre.x() - glyph / 2, centre.y() - glyph / 2, glyph, glyph),
                       QString::fromStdString(face.symbol), toQColor(face.tint));
    painter.restore();
}

}  // namespace nimbrel
