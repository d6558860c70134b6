/*
 * Keeps one entry in the navigation model in step with the scroller's visibility, position and
 * width. Event filters on the scroller and its ancestors lead to refresh(), which stores the frame
 * and lets publish() set or withdraw the entry. A new content width goes straight to publish() and
 * is compared with the frame stored last.
 */
#include "app/expanded/HorizontalScrollerPagingExclusion.h"

#include <QEvent>
#include <QWidget>

#include "app/design/HUDNavigationModel.h"

namespace nimbrel {
namespace {

// Content wider than the scroller by no more than this fits, and never blocks paging.
constexpr double overflowTolerance = 0.5;

}  // namespace

HorizontalScrollerPagingExclusion::HorizontalScrollerPagingExclusion(QWidget& scroller, HUDNavigationModel& navigation,
                                                                     std::string id, double contentWidth)
    : QObject(&scroller),
      scroller_(scroller),
      navigation_(navigation),
      id_(std::move(id)),
      contentWidth_(contentWidth) {
    // A scroller already on screen gets no Show event for this filter to see, so its frame is read
    // here.
    watchAncestors();
    refresh();
}

HorizontalScrollerPagingExclusion::~HorizontalScrollerPagingExclusion() {
    withdraw();
}

void HorizontalScrollerPagingExclusion::setContentWidth(double width) {
    if (width == contentWidth_) return;
    contentWidth_ = width;
    // While hidden the width is only stored; the refresh at the next Show publishes it.
    if (scroller_.isVisible()) publish();
}

bool HorizontalScrollerPagingExclusion::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        refresh();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        refresh();
        break;
    case QEvent::Hide:
        // Hiding any widget it lies in hides the scroller too.
        if (watched == &scroller_) withdraw();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void HorizontalScrollerPagingExclusion::watchAncestors() {
    for (const QPointer<QWidget>& widget : watched_) {
        // An ancestor destroyed since the last walk has left a null QPointer and is skipped.
        if (widget) widget->removeEventFilter(this);
    }
    watched_.clear();
    for (QWidget* widget = &scroller_; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        widget->installEventFilter(this);
        watched_.emplace_back(widget);
    }
}

void HorizontalScrollerPagingExclusion::refresh() {
    if (!scroller_.isVisible()) return;
    const QPoint origin = scroller_.mapTo(scroller_.window(), QPoint(0, 0));
    frame_ = {static_cast<double>(origin.x()), static_cast<double>(origin.y()), static_cast<double>(scroller_.width()),
              static_cast<double>(scroller_.height())};
    publish();
}

void HorizontalScrollerPagingExclusion::publish() {
    // For a frame 300 wide, content of 300.5 still fits and withdraws the entry, while 301 sets
    // it.
    if (frame_.width > 0 && contentWidth_ > frame_.width + overflowTolerance) {
        navigation_.setHorizontalScrollExclusion(id_, frame_);
    } else {
        withdraw();
    }
}

void HorizontalScrollerPagingExclusion::withdraw() {
    navigation_.setHorizontalScrollExclusion(id_, std::nullopt);
}

}  // namespace nimbrel
