#pragma once

#include <optional>

#include <QWidget>

#include "app/design/HUDPage.h"
#include "app/design/MotionAnimation.h"
#include "app/expanded/ExpandedHUDEnvironment.h"
#include "app/expanded/ExpandedHUDPresentation.h"
#include "core/concurrency/Subscription.h"
#include "core/events/Uuid.h"

namespace nimbrel {

class FocusRingView;
class HUDPager;
class PageDotsView;
struct HUDPagerInputs;

// The island's content while it is expanded or pinned: the pager over the Now, Today, System and File
// Shelf pages (ExpandedPageFactory), with the page dots over its bottom edge and the keyboard focus ring
// over both. The dots follow the pager's
// drawn position, the selection follows the navigation model, and the pages' height goes to the panel's
// layout (content height, then drawn height) as the view's own height follows it. It takes the keys of
// the open island: Escape through IslandEscapeRoute; the arrows to page unless a text field is being
// edited, ahead of a focused button and after any other control; Ctrl+Page Up and Ctrl+Page Down to
// page from any control; Enter to activate the focused button, and else Return reaches the presented
// event's primary button. When the page changes, a focus in the page left goes to the new page's dot,
// the one dot Tab stops at. Leaving the Today page cancels its text entry; a newly presented event
// clears the highlighted chip. The island surface builds one for its panel each time the island opens;
// it needs no more than the environment and the layout binding.
class ExpandedHUDView : public QWidget {
    Q_OBJECT
public:
    ExpandedHUDView(const ExpandedHUDEnvironment& environment, ExpandedLayoutBinding layout, QWidget* parent = nullptr);
    ~ExpandedHUDView() override;

    HUDPager& pager() const { return *pager_; }
    PageDotsView& pageDots() const { return *pageDots_; }
    bool pointerInside() const { return pointerInside_; }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab go round the controls of the page shown, then those outside the pager (the page
    // dot), passing over the panel itself, which shows no ring, and the pages beside.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HUDPagerInputs pagerInputs();
    void refreshPager();
    void sizeScaleChanged();
    void pageSelected(HUDPage page);
    void activeEventChanged(const std::optional<Uuid>& id);
    // A key of the focused control, before the control: whether the island takes it (FocusedControlKeyFilter).
    bool keyAhead(QWidget& focused, QKeyEvent& key);
    // Carries out a page or Escape command; whether the key was used.
    bool perform(IslandKeyCommand command);
    void dotsHovered(bool hovered);
    void refreshDots();
    MotionAnimation motionAnimation() const;
    void followPager();

    ExpandedHUDEnvironment environment_;
    ExpandedLayoutBinding layout_;
    HUDPager* pager_;
    PageDotsView* pageDots_;
    FocusRingView* focusRing_;
    bool pointerInside_ = false;
    bool pageDotsHovered_ = false;
    std::optional<Uuid> activeEventID_;
    Subscription pageObservation_;
    Subscription eventObservation_;
    Subscription keyboardObservation_;
    Subscription modeObservation_;
    Subscription framesObservation_;
    Subscription scaleObservation_;
};

}  // namespace nimbrel
