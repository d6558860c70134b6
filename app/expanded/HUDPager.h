#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QPointF>
#include <QWidget>

#include "app/expanded/HUDPagerController.h"
#include "app/expanded/PointerVelocityTracker.h"
#include "app/expanded/WindowReader.h"

namespace nimbrel {

class PageScrollView;

// The horizontal pager of the expanded island: its pages side by side in one strip, one page width of
// it shown, moved by a horizontal drag, a trackpad swipe, a wheel step or a new selection, and as tall
// as its controller says (interpolated between pages while it moves). A page's view is built the first
// time the page comes into the live range and hidden whenever it leaves it. A drag that starts on a
// child which takes the press itself (a slider, a text field, a shelf item) stays that child's; any other
// drag pages once it has gone 10 points and turned out horizontal; one that turned out vertical scrolls the
// page shown, when that page is taller than the pager's most height (each page sits in a PageScrollView).
// Scroll events reach it through `handleScroll`, offered by the island's scroll monitor (see
// docs/architecture.md); the vertical wheel steps it passes reach the page under the pointer.
class HUDPager : public QWidget {
    Q_OBJECT
public:
    // Builds the view of a page; the pager owns it.
    using PageFactory = std::function<std::unique_ptr<QWidget>(HUDPage)>;

    HUDPager(const AppearanceModel& appearance, FrameClock& frames, const TimeSource& continuousClock,
             HUDPagerInputs inputs, PageFactory content, QWidget* parent = nullptr);
    ~HUDPager() override;

    // New inputs from the host; a new selection settles on its page.
    void setInputs(HUDPagerInputs inputs) { controller_.setInputs(std::move(inputs)); }
    // One scroll event for the pager's bridge; it acts only while the pager is shown.
    ScrollDisposition handleScroll(const ScrollEvent& event) { return controller_.bridge().handle(event); }
    const HUDPagerController& controller() const { return controller_; }
    // Drops every page's view; the pages of the live range are built again at once, the others when they
    // next come into it.
    void rebuildPages();
    // The view of a page once it has been built; null before.
    QWidget* pageView(HUDPage page) const;
    // Whether the pointer's drag under way scrolls a page (and so is no swipe of the island).
    bool dragScrollsPage() const { return dragScroll_.has_value(); }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int pageWidth() const;
    PageScrollView* scrollView(HUDPage page) const;
    PageScrollView* ensureScrollView(HUDPage page);
    // A vertical drag scrolls the page shown, from where it stood when the drag turned vertical.
    void followVerticalDrag(double deltaY);
    int naturalHeight(QWidget* view) const;
    // Builds, places and shows the pages of the live range, hides the others and reports their heights.
    void syncPages();
    void placeStrip();
    void followHeight();

    const AppearanceModel& appearance_;
    HUDPagerController controller_;
    PageFactory content_;
    QWidget* strip_;
    std::map<HUDPage, PageScrollView*> pageViews_;
    // The page a vertical drag scrolls, and the offset that puts it where it stood at the drag's start.
    struct DragScroll {
        PageScrollView* page;
        double origin;
    };
    std::optional<DragScroll> dragScroll_;
    PointerVelocityTracker pointer_;
    std::optional<QPointF> pressPosition_;
    // Declared last: it reports into the controller, so it goes first.
    std::unique_ptr<WindowReader> windowReader_;
};

}  // namespace nimbrel
