/*
 * Draws the keyboard focus ring over the host and keeps it in step with focus, geometry and
 * appearance. The event filter feeds key presses, pointer presses and focus arrivals to the
 * policy, while focusChanged tells which control is focused. These paths and the appearance
 * observers end in refresh, which invalidates the old and new ring areas; paintEvent then works
 * out the placement afresh.
 */
#include "app/design/FocusRingView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/FocusRingLook.h"
#include "app/design/FocusRingShape.h"
#include "app/design/QtColor.h"

namespace nimbrel {
namespace {

// The part of `control` its containers up to `host` leave in view, in the host's coordinates.
QRect shownPart(const QWidget& control, const QWidget& host) {
    // Walks up the parents, moving the rectangle into each container's coordinates and cutting it
    // to that container. The result is empty when nothing is left in view or when the walk runs
    // out of parents before meeting the host.
    QRect shown = control.rect();
    for (const QWidget* widget = &control; widget != &host;) {
        const QWidget* const container = widget->parentWidget();
        if (container == nullptr) return {};
        shown = shown.translated(widget->pos()) & container->rect();
        if (shown.isEmpty()) return {};
        widget = container;
    }
    return shown;
}

}  // namespace

FocusRingView::FocusRingView(const AppearanceModel& appearance, QWidget& host)
    : QWidget(&host), appearance_(appearance), host_(host) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(host_.rect());
    // Every event of the program passes here: the keys, the pointer's presses, the focus's arrivals and
    // the moves of the focused control and its containers.
    qApp->installEventFilter(this);
    // Qt emits focusChanged after the widgets have received their focus events, so the policy has
    // already judged the arrival in eventFilter when follow changes the control.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    appearanceObservations_.push_back(appearance_.accentColor().addObserver([this](const RGBAColor&) { refresh(); }));
    appearanceObservations_.push_back(appearance_.contrastWanted().addObserver([this](bool) { refresh(); }));
    // Takes up a focus that was there before this view. No ring shows for it yet, since the policy
    // starts with none and changes only on a later focus arrival.
    follow(QApplication::focusWidget());
}

QWidget* FocusRingView::ringedControl() const {
    QWidget* const focused = focused_.data();
    // The QPointer turns null when the control is destroyed, so a ring never refers to a deleted
    // widget.
    if (!policy_.showsRing() || focused == nullptr || !focused->isVisible()) return nullptr;
    return focused;
}

bool FocusRingView::inHost(const QObject* object) const {
    // The widget type check makes the cast valid. isAncestorOf is false for the host itself, so
    // the host counts as outside.
    return object != nullptr && object->isWidgetType() && host_.isAncestorOf(static_cast<const QWidget*>(object));
}

void FocusRingView::follow(QWidget* focused) {
    focused_ = inHost(focused) ? focused : nullptr;
    refresh();
}

bool FocusRingView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == &host_ || inHost(watched)) policy_.keyPressed();
        break;
    case QEvent::FocusIn:
        if (inHost(watched)) {
            policy_.focusArrived(static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason);
            refresh();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Any widget of the host's window counts here, not just the host's descendants, so a press
        // beside the host also takes the ring away.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == host_.window()) {
            policy_.pointerPressed();
            refresh();
        }
        break;
    case QEvent::Resize:
        // The overlay has no layout to size it, so it copies the host's size here. The
        // fall-through then also refreshes the ring, the host being an ancestor of the focused
        // control.
        if (watched == &host_) setGeometry(host_.rect());
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        // A container that moves or hides shifts the ring without the control getting a move of
        // its own, so events of its ancestors count as well.
        if (const QWidget* const focused = focused_.data();
            focused != nullptr && watched->isWidgetType() &&
            (watched == focused || static_cast<QWidget*>(watched)->isAncestorOf(focused))) {
            refresh();
        }
        break;
    default:
        break;
    }
    // Returning false lets each event go on to its receiver; the filter only listens.
    return false;
}

std::optional<FocusRingView::Placement> FocusRingView::placement() const {
    QWidget* const control = ringedControl();
    if (control == nullptr) return std::nullopt;
    const QRect shown = shownPart(*control, host_);
    if (shown.isEmpty()) return std::nullopt;
    const QRect whole(control->mapTo(&host_, QPoint(0, 0)), control->size());
    const bool contrast = appearance_.contrastWanted().value();
    // Null for a control that does not implement FocusRingShape; the default radius is used then.
    const auto* const shape = dynamic_cast<const FocusRingShape*>(control);
    const double cornerRadius = shape != nullptr
                                    ? shape->focusRingCornerRadius()
                                    : FocusRingLook::controlCornerRadius(control->width(), control->height());
    Placement placed{.ring = FocusRingLook::around(whole.x(), whole.y(), whole.width(), whole.height(), cornerRadius,
                                                   appearance_.accentColor().value(), contrast),
                     .clip = QRectF(shown)};
    // The ring reaches out beyond each edge of the control that is in view; where a page cuts the
    // control, it is cut with it.
    const double reach = FocusRingLook::reach(contrast);
    // An edge is widened only where no container cut it. With a reach of 4, a control whose left
    // edge is at 10 and in view gets a clip from 6, while a bottom cut by a page stays at the cut.
    if (shown.left() == whole.left()) placed.clip.setLeft(placed.clip.left() - reach);
    if (shown.top() == whole.top()) placed.clip.setTop(placed.clip.top() - reach);
    if (shown.right() == whole.right()) placed.clip.setRight(placed.clip.right() + reach);
    if (shown.bottom() == whole.bottom()) placed.clip.setBottom(placed.clip.bottom() + reach);
    return placed;
}

void FocusRingView::refresh() {
    // The part drawn before and the part to draw now, and nothing else, are painted again.
    const std::optional<Placement> placed = placement();
    // toAlignedRect rounds outwards, so a fractional reach leaves no unpainted sliver. Without a
    // placement the area is empty and only the old ring is erased.
    const QRect next = placed ? placed->clip.toAlignedRect() : QRect();
    update(QRegion(drawnArea_) + next);
    drawnArea_ = next;
}

void FocusRingView::paintEvent(QPaintEvent*) {
    const std::optional<Placement> placed = placement();
    if (!placed) return;
    const FocusRingLook::Ring& ring = placed->ring;
    QPainter painter(this);
    painter.setClipRect(placed->clip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The pen is centred on the path, which is why the ring's rectangle describes the middle of
    // its line.
    painter.setPen(QPen(toQColor(ring.color), ring.lineWidth));
    painter.setBrush(Qt::NoBrush);
    QPainterPath outline;
    ContinuousRoundedRect::add(outline, QRectF(ring.left, ring.top, ring.width, ring.height), ring.cornerRadius,
                               ring.cornerRadius);
    painter.drawPath(outline);
}

}  // namespace nimbrel
