#pragma once

#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "core/display/Rect.h"

class QWidget;

namespace nimbrel {

class HUDNavigationModel;

// Put on an inner horizontal scroller of a page (the shelf's strip of files, the clipboard's strip of
// entries): while its content is more than half a point wider than the scroller, the scroller's frame
// stands in the navigation model under its id, so that a swipe or wheel step over it scrolls the strip
// instead of turning the page. The frame is in the coordinates of the scroller's top-level window
// (origin at its top-left corner, y down), the space the pager's host converts scroll points into; it
// follows moves of the scroller and of every widget it lies in. Hiding the scroller (or the page leaving
// the pager's live range) and destroying it remove the entry. Lives as a child of the scroller.
class HorizontalScrollerPagingExclusion : public QObject {
    Q_OBJECT
public:
    HorizontalScrollerPagingExclusion(QWidget& scroller, HUDNavigationModel& navigation, std::string id,
                                      double contentWidth);
    ~HorizontalScrollerPagingExclusion() override;

    // The width of everything the scroller holds, as its owner measures it.
    void setContentWidth(double width);
    // The scroller's last frame while it was shown.
    Rect frame() const { return frame_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Watches the scroller and every widget up to its window, whose moves move the frame.
    void watchAncestors();
    // Reads the frame of a shown scroller and publishes it.
    void refresh();
    void publish();
    void withdraw();

    QWidget& scroller_;
    HUDNavigationModel& navigation_;
    std::string id_;
    double contentWidth_;
    Rect frame_;
    std::vector<QPointer<QWidget>> watched_;
};

}  // namespace nimbrel
