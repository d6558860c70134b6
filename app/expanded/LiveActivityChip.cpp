/*
 * Draws one chip of the strip and keeps its text, highlight and accessible value in step with the
 * content it is given. New content arrives through setContent, which changes only what differs and
 * sets the highlight moving. Each step of that motion asks for a repaint, and paintEvent mixes its
 * colours from the current progress. The size is worked out afresh from the appearance's scale, so
 * a change of scale needs both a new layout and a repaint.
 */
#include "app/expanded/LiveActivityChip.h"

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AccessibleActions.h"
#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/MotionTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/expanded/LiveActivityChipLook.h"

namespace nimbrel {
namespace {

QString selectionValue(bool selected) {
    return selected ? NimbrelLocalization::text("Selected") : NimbrelLocalization::text("Not selected");
}

}  // namespace

LiveActivityChip::LiveActivityChip(const AppearanceModel& appearance, FrameClock& clock,
                                   const LiveActivityChipContent& content, QWidget* parent)
    : QAbstractButton(parent), appearance_(appearance), content_(content), selection_(clock, content.selected ? 1 : 0) {
    // The value is read from content_ whenever it is asked for, so content_ has to be up to date
    // before a change is announced.
    AccessibleActions::describe(*this, {.role = [] { return QAccessible::Button; },
                                        .value = [this] { return selectionValue(content_.selected); }});
    setAccessibleName(content_.label);
    // The Tab key reaches the chip, while a mouse click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    selection_.setChangeHandler([this](double) { update(); });
    // The scale changes the size hint, so the layout has to ask again; the accent below changes
    // only a colour and needs just a repaint.
    appearanceObservations_.push_back(appearance_.sizeScale().addObserver([this](double) {
        updateGeometry();
        update();
    }));
    appearanceObservations_.push_back(appearance_.accentColor().addObserver([this](const RGBAColor&) { update(); }));
}

void LiveActivityChip::setContent(const LiveActivityChipContent& content) {
    // Compared before anything is written, since the label may change with the highlight
    // unchanged, and then the early return below leaves a running motion alone.
    const bool selectionChanged = content.selected != content_.selected;
    if (content.label != content_.label) {
        content_.label = content.label;
        setAccessibleName(content_.label);
        updateGeometry();
        update();
    }
    if (!selectionChanged) return;
    content_.selected = content.selected;
    // The target is 1 or 0, while the drawn value travels there from wherever it stands;
    // content_.selected already holds the final state.
    selection_.animateTo(content_.selected ? 1 : 0,
                         MotionTokens::forBehavior(MotionTokens::peek, appearance_.motionBehavior()));
    QAccessibleValueChangeEvent event(this, selectionValue(content_.selected));
    QAccessible::updateAccessibility(&event);
}

double LiveActivityChip::scale() const {
    return appearance_.sizeScale().value();
}

double LiveActivityChip::symbolSide() const {
    return SymbolImage::side(LiveActivityChipLook::symbolFontSize * contentScale(scale()));
}

QSize LiveActivityChip::sizeHint() const {
    const QFontMetricsF label(scaledFont(appearance_, LiveActivityChipLook::labelFontSize, QFont::DemiBold));
    const double width = 2 * LiveActivityChipLook::horizontalPadding.at(scale()) + symbolSide() +
                         LiveActivityChipLook::spacing.at(scale()) + label.horizontalAdvance(content_.label);
    // The tallest of the three decides, so a large font or symbol grows the chip beyond its
    // minimum height.
    const double height = std::max({LiveActivityChipLook::minimumHeight.at(scale()), label.height(), symbolSide()});
    // Rounded up, so that a width of 61.2 becomes 62 and the text is not cut by a fraction of a
    // pixel.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

// Qt asks this for mouse presses; a point in a corner of the rectangle but outside the capsule
// does not press the chip.
bool LiveActivityChip::hitButton(const QPoint& position) const {
    return ContinuousRoundedRect::capsule(QRectF(rect())).contains(QPointF(position));
}

void LiveActivityChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF bounds = rect();
    const double progress = selection_.value();
    painter.fillPath(ContinuousRoundedRect::capsule(bounds), toQColor(LiveActivityChipLook::fill(progress)));

    double x = bounds.left() + LiveActivityChipLook::horizontalPadding.at(scale());
    const double side = symbolSide();
    const RGBAColor tint = LiveActivityPresentation::tint(content_.kind, appearance_.accentColor().value());
    SymbolImage::paint(painter, QRectF(x, bounds.center().y() - side / 2, side, side),
                       LiveActivityPresentation::symbol(content_.kind), toQColor(tint));
    x += side + LiveActivityChipLook::spacing.at(scale());

    painter.setFont(scaledFont(appearance_, LiveActivityChipLook::labelFontSize, QFont::DemiBold));
    painter.setPen(toQColor(LiveActivityChipLook::labelColor(progress)));
    // The width is held at zero when the chip is narrower than its padding and symbol, since x
    // then lies beyond the right edge.
    painter.drawText(QRectF(x, bounds.top(), std::max(0.0, bounds.right() - x), bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, content_.label);
}

}  // namespace nimbrel
