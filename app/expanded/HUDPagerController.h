#pragma once

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "app/design/AnimatedValue.h"
#include "app/design/HUDPage.h"
#include "app/design/MotionAnimation.h"
#include "app/expanded/ScrollPagerBridge.h"
#include "core/display/Rect.h"

namespace nimbrel {

class AppearanceModel;
class FrameClock;
class TimeSource;

// What the host gives the pager, anew whenever any of it changes.
struct HUDPagerInputs {
    // The pages in strip order.
    std::vector<HUDPage> pages{allHUDPages.begin(), allHUDPages.end()};
    // The page chosen outside the pager (the navigation model's selected page).
    HUDPage selection = HUDPage::now;
    // The width of one page, and of the pager.
    double pageWidth = 0;
    // The least height a page occupies.
    std::function<double(HUDPage)> minimumHeight = [](HUDPage) { return 0.0; };
    // The most height the pager takes, the room the panel gives below the island's top: a page taller
    // than it scrolls within it.
    double maximumHeight = std::numeric_limits<double>::infinity();
    // Whether a scroll event's point (global, y up) lies on the island, and over an inner horizontal
    // scroller that keeps its scroll events.
    std::function<bool(Point)> isPointInsideIsland = [](Point) { return false; };
    std::function<bool(Point)> isPointOverHorizontalScroller = [](Point) { return false; };
    // The page a gesture committed to, when it differs from `selection`.
    std::function<void(HUDPage)> onSelect = [](HUDPage) {};
    // The fractional position while dragging, and the target of each settle. May be empty.
    std::function<void(double)> onPositionChange;
    // A drag or trackpad swipe took over the pager. May be empty.
    std::function<void()> onInteractionBegan;
    // The height the pages need, whenever it may have changed, with the animation the pager's own height
    // moves to it with (the host moves what follows the height the same way). May be empty.
    std::function<void(double, const MotionAnimation&)> onHeightChange;
};

// The span of positions whose pages build their content.
struct PagerLiveRange {
    double lower = 0;
    double upper = 0;
    bool operator==(const PagerLiveRange&) const = default;
};

// Where the pager's strip stands and where it goes: settles on whole pages with the page-settle spring
// (at full motion; otherwise at once), follows drags and trackpad swipes with a rubber band past the
// ends, commits releases to the page their velocity points at, and works out the height the pages need,
// interpolated between neighbours. Its scroll bridge turns swipes and wheel steps into the same moves.
// The view shows what it says (the strip's drawn position and height, which pages build content) and
// hands it the pointer's drags and the pages' measured heights. Main thread only.
class HUDPagerController {
public:
    // What the view follows; each hook is called after the change.
    struct ViewHooks {
        std::function<void()> stripMoved;
        std::function<void()> heightMoved;
        // The live range or the list of pages changed.
        std::function<void()> pagesChanged;
    };

    HUDPagerController(const AppearanceModel& appearance, FrameClock& frames, const TimeSource& continuousClock,
                       HUDPagerInputs inputs);
    HUDPagerController(const HUDPagerController&) = delete;
    HUDPagerController& operator=(const HUDPagerController&) = delete;

    void setViewHooks(ViewHooks hooks) { hooks_ = std::move(hooks); }
    // New inputs from the host. On screen, a new selection settles on its page.
    void setInputs(HUDPagerInputs inputs);
    const HUDPagerInputs& inputs() const { return inputs_; }

    // The pager came on screen, with the first measured heights of the pages it builds: it shows the
    // selection at once and starts its scroll bridge. Leaving the screen stops the bridge.
    void appear(const std::map<HUDPage, double>& measuredHeights);
    void disappear();
    // Natural heights measured for pages that build content; pages missing keep their last height.
    void pageHeightsMeasured(const std::map<HUDPage, double>& heights);

    // The pointer's drag over the pager: its translation since the press (points), and at the release
    // where the pointer would come to rest less where it is (points along x).
    void dragChanged(double deltaX, double deltaY);
    void dragEnded(double predictedTravelX);
    // The drag under way has turned out vertical: it belongs to the page content.
    bool dragIsVertical() const { return dragAxisIsHorizontal_.has_value() && !*dragAxisIsHorizontal_; }

    ScrollPagerBridge& bridge() { return bridge_; }
    const ScrollPagerBridge& bridge() const { return bridge_; }

    // Moves to a whole page (clamped) and reports it; animated at full motion.
    void settle(int index);
    // Settles where a release at this velocity (pages per second, positive forwards) snaps to.
    void settleWithVelocity(double velocity);
    // Settles on a page and tells the host when it is not the selection.
    void commit(int index);
    // An interaction takes over where the strip is drawn, stopping a running settle; returns that position.
    double beginInteractive();
    // Follows the finger's raw position without animation.
    void moveInteractively(double rawPosition);

    // The fractional page shown; during a settle already its target.
    double position() const { return position_; }
    // The position and height the strip is drawn at in this frame.
    double renderedPosition() const { return strip_.value(); }
    double renderedHeight() const { return height_.value(); }
    // The height the pages need at `position()`, each held within the inputs' least and most height.
    double displayHeight() const;
    PagerLiveRange liveRange() const { return liveRange_; }
    bool shouldRender(int index) const;
    bool interactionIsActive() const { return interactionIsActive_; }
    // The index of the selection in the pages; 0 when it is not among them.
    int selectionIndex() const { return indexOf(inputs_.selection); }

private:
    int pageCount() const { return static_cast<int>(inputs_.pages.size()); }
    int indexOf(HUDPage page) const;
    double resolvedHeight(HUDPage page) const;
    MotionAnimation settleAnimation() const;
    void setLiveRange(double from, double to);
    // Moves the pager's height to the display height with `animation` and reports it.
    void changeHeight(const MotionAnimation& animation);
    void reportPosition(double position) const;
    // The end of the pending settle: the live range collapses onto its target.
    void completeSettle();
    void stripChanged();
    // A raw position `translation` points from `origin`, against the page width.
    double translatedPosition(double origin, double translation) const;
    void configureBridge();

    const AppearanceModel& appearance_;
    HUDPagerInputs inputs_;
    ViewHooks hooks_;
    AnimatedValue strip_;
    AnimatedValue height_;
    ScrollPagerBridge bridge_;
    bool onScreen_ = false;
    double position_ = 0;
    PagerLiveRange liveRange_;
    // The target of the settle still under way. A settle overtaken by another settle or by an interaction
    // is no longer pending, so its end never collapses the live range.
    std::optional<double> pendingSettle_;
    bool interactionIsActive_ = false;
    std::map<HUDPage, double> measuredHeights_;
    // The current pointer drag: whether it passed the minimum distance, its axis once decided, and the
    // position at which it took the pager over.
    bool dragStarted_ = false;
    std::optional<bool> dragAxisIsHorizontal_;
    std::optional<double> dragOrigin_;
    // The position at which the current trackpad swipe took the pager over.
    double scrollOrigin_ = 0;
};

}  // namespace nimbrel
