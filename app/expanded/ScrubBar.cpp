/*
 * Turns pointer, key and accessibility input into fractions and paints the track as two capsules.
 * A left press runs the move handler, so a click is a drag of no length: it sets dragFraction_,
 * which painting prefers to fraction_, and the release clears it and commits. Hover and drag state
 * together choose the track's target height, so a handler that changes either calls raiseTrack()
 * afterwards. A commit leaves fraction_ alone; only setFraction() changes it.
 */
#include "app/expanded/ScrubBar.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/QtColor.h"
#include "app/expanded/HUDBarLook.h"
#include "app/expanded/ScrubBarLook.h"

namespace nimbrel {
namespace {

constexpr RGBAColor trackColor = RGBAColor::white(1, 0.145);
constexpr RGBAColor fillColor = RGBAColor::white(1, 0.43);

void fillScrubCapsule(QPainter& painter, const QRectF& rect, const RGBAColor& color) {
    QPainterPath path;
    path.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.fillPath(path, toQColor(color));
}

}  // namespace

ScrubBar::ScrubBar(const AppearanceModel& appearance, FrameClock& clock, FractionHandler onLiveChange,
                   FractionHandler onCommit, QWidget* parent)
    : ModuleElementView(parent),
      appearance_(appearance),
      onLiveChange_(std::move(onLiveChange)),
      onCommit_(std::move(onCommit)),
      drawnTrack_(clock, ScrubBarLook::trackHeight(appearance.sizeScale().value(), false)) {
    // The animated height is read only while painting, so each change of it has to ask for a
    // repaint.
    drawnTrack_.setChangeHandler([this](double) { update(); });
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_Hover, true);
    // Rounded up so that a fractional height loses no part of the bar: 14 at scale 1.25 is 17.5,
    // which becomes 18.
    setFixedHeight(static_cast<int>(std::ceil(ScrubBarLook::height(appearance_.sizeScale().value()))));
}

void ScrubBar::setFraction(double fraction) {
    if (fraction == fraction_) return;
    fraction_ = fraction;
    update();
}

double ScrubBar::trackHeight() const {
    return ScrubBarLook::trackHeight(appearance_.sizeScale().value(), hovering_ || dragFraction_.has_value());
}

QSize ScrubBar::sizeHint() const {
    return QSize(120, height());
}

void ScrubBar::adjust(AdjustDirection direction) {
    step(direction == AdjustDirection::increment);
}

void ScrubBar::step(bool forward) {
    // Steps from the drag's fraction if one is under way. From 0.5, a forward step commits 0.55,
    // but the bar shows it only once the owner passes it back through setFraction().
    onCommit_(ScrubBarLook::stepped(dragFraction_.value_or(fraction_), forward));
}

void ScrubBar::raiseTrack() {
    drawnTrack_.animateTo(trackHeight(), ScrubBarLook::trackAnimation(appearance_.motionBehavior()));
}

void ScrubBar::finishTrackMotion() {
    drawnTrack_.animateTo(trackHeight(), MotionAnimation::none());
}

void ScrubBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double track = drawnTrack_.value();
    // Centres the track in the taller bar: in a height of 14, a track of 6 starts at 4 and a
    // raised one of 8 at 3.
    const double top = (height() - track) / 2;
    const double shown = ScrubBarLook::shownFraction(fraction_, dragFraction_ ? &*dragFraction_ : nullptr);
    fillScrubCapsule(painter, QRectF(0, top, width(), track), trackColor);
    fillScrubCapsule(painter, QRectF(0, top, HUDBarLook::fillWidth(shown, width(), track), track), fillColor);
}

void ScrubBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // On a press, buttons() already includes the left button, so the move handler's check lets
    // this event through.
    mouseMoveEvent(event);
}

void ScrubBar::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const double fraction = ScrubBarLook::fractionAt(event->position().x(), width());
    dragFraction_ = fraction;
    raiseTrack();
    update();
    if (onLiveChange_) onLiveChange_(fraction);
}

void ScrubBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragFraction_) return QWidget::mouseReleaseEvent(event);
    const double fraction = ScrubBarLook::fractionAt(event->position().x(), width());
    // Cleared before raiseTrack(), which would otherwise still see a drag and keep the track
    // raised. The owner's handler runs last, when the bar's own state is settled.
    dragFraction_.reset();
    raiseTrack();
    update();
    onCommit_(fraction);
}

void ScrubBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        step(event->key() == Qt::Key_Right);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScrubBar::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    raiseTrack();
    QWidget::enterEvent(event);
}

void ScrubBar::leaveEvent(QEvent* event) {
    hovering_ = false;
    raiseTrack();
    QWidget::leaveEvent(event);
}

}  // namespace nimbrel
