#include "app/expanded/HUDPagerController.h"

#include <algorithm>
#include <cmath>

#include "app/design/AppearanceModel.h"
#include "app/design/MotionTokens.h"
#include "app/expanded/PagerMath.h"

namespace nimbrel {
namespace {

// A settle to a target this close to the position only reports it.
constexpr double settleTolerance = 0.0005;
// A pointer drag pages only after moving this far from its press.
constexpr double dragMinimumDistance = 10;
// The release velocity in pages: the predicted travel against the page width, reversed (the strip moves
// against the pointer) and scaled from the prediction's quarter second to a second.
constexpr double releaseVelocityScale = -4;

}  // namespace

HUDPagerController::HUDPagerController(const AppearanceModel& appearance, FrameClock& frames,
                                       const TimeSource& continuousClock, HUDPagerInputs inputs)
    : appearance_(appearance), inputs_(std::move(inputs)), strip_(frames), height_(frames), bridge_(continuousClock) {
    strip_.setChangeHandler([this](double) { stripChanged(); });
    height_.setChangeHandler([this](double) {
        if (hooks_.heightMoved) hooks_.heightMoved();
    });
    configureBridge();
}

void HUDPagerController::configureBridge() {
    // The callbacks read the inputs as they are at each event, so new inputs need no new callbacks.
    bridge_.setCallbacks({
        .isEligible =
            [this](Point point) {
                return inputs_.isPointInsideIsland(point) && !inputs_.isPointOverHorizontalScroller(point);
            },
        .pageWidth = [this] { return inputs_.pageWidth; },
        .beginSession = [this] { scrollOrigin_ = beginInteractive(); },
        .applyTranslation = [this](double total) { moveInteractively(translatedPosition(scrollOrigin_, total)); },
        .endSession = [this](double velocity) { settleWithVelocity(velocity); },
        // Back to the page where the swipe started.
        .cancelSession = [this] { commit(PagerMath::roundedIndex(scrollOrigin_)); },
        // Counted from the page being settled to, so quick steps add up.
        .step = [this](int step) { commit(PagerMath::roundedIndex(position_) + step); },
    });
}

void HUDPagerController::setInputs(HUDPagerInputs inputs) {
    const bool selectionChanged = inputs.selection != inputs_.selection;
    const bool pagesChanged = inputs.pages != inputs_.pages || inputs.pageWidth != inputs_.pageWidth;
    inputs_ = std::move(inputs);
    if (pagesChanged && hooks_.pagesChanged) hooks_.pagesChanged();
    if (selectionChanged && onScreen_) settle(selectionIndex());
}

void HUDPagerController::appear(const std::map<HUDPage, double>& measuredHeights) {
    onScreen_ = true;
    pendingSettle_.reset();
    for (const auto& [page, height] : measuredHeights)
        measuredHeights_.insert_or_assign(page, height);
    const double index = selectionIndex();
    position_ = index;
    strip_.animateTo(index, MotionAnimation::none());
    setLiveRange(index, index);
    height_.animateTo(displayHeight(), MotionAnimation::none());
    if (inputs_.onHeightChange) inputs_.onHeightChange(displayHeight(), settleAnimation());
    bridge_.start();
}

void HUDPagerController::disappear() {
    onScreen_ = false;
    bridge_.stop();
    dragStarted_ = false;
    dragAxisIsHorizontal_.reset();
    dragOrigin_.reset();
}

void HUDPagerController::pageHeightsMeasured(const std::map<HUDPage, double>& heights) {
    std::map<HUDPage, double> merged = measuredHeights_;
    for (const auto& [page, height] : heights)
        merged.insert_or_assign(page, height);
    if (merged == measuredHeights_) return;
    measuredHeights_ = std::move(merged);
    changeHeight(interactionIsActive_ ? MotionAnimation::none() : settleAnimation());
}

void HUDPagerController::dragChanged(double deltaX, double deltaY) {
    if (!dragStarted_) {
        if (std::hypot(deltaX, deltaY) < dragMinimumDistance) return;
        dragStarted_ = true;
    }
    if (!dragAxisIsHorizontal_) {
        const PagerMath::AxisDecision decision = PagerMath::axisDecision(deltaX, deltaY);
        if (decision == PagerMath::AxisDecision::undecided) return;
        dragAxisIsHorizontal_ = decision == PagerMath::AxisDecision::horizontal;
    }
    // A vertical drag belongs to the page content for its whole length.
    if (!*dragAxisIsHorizontal_) return;
    if (!dragOrigin_) dragOrigin_ = beginInteractive();
    moveInteractively(translatedPosition(*dragOrigin_, deltaX));
}

void HUDPagerController::dragEnded(double predictedTravelX) {
    const bool paging = dragAxisIsHorizontal_.value_or(false);
    dragStarted_ = false;
    dragAxisIsHorizontal_.reset();
    dragOrigin_.reset();
    if (!paging) return;
    const double width = inputs_.pageWidth;
    settleWithVelocity(width > 0 ? predictedTravelX * releaseVelocityScale / width : 0);
}

void HUDPagerController::settle(int index) {
    interactionIsActive_ = false;
    const double target = pageCount() < 2 ? 0 : std::clamp(index, 0, pageCount() - 1);
    if (std::abs(target - position_) <= settleTolerance) {
        reportPosition(target);
        return;
    }
    const double start = position_;
    position_ = target;
    // Every page between the start and the target builds its content for the whole move.
    setLiveRange(std::min(start, target), std::max(start, target));
    const MotionAnimation animation = settleAnimation();
    pendingSettle_ = target;
    strip_.animateTo(target, animation);
    changeHeight(animation);
    if (!strip_.isMoving()) completeSettle();
    reportPosition(target);
}

void HUDPagerController::settleWithVelocity(double velocity) {
    commit(PagerMath::snapTarget(position_, velocity, pageCount()));
}

void HUDPagerController::commit(int index) {
    const int page = std::clamp(index, 0, std::max(pageCount() - 1, 0));
    settle(page);
    if (page < pageCount() && inputs_.pages[static_cast<std::size_t>(page)] != inputs_.selection) {
        inputs_.onSelect(inputs_.pages[static_cast<std::size_t>(page)]);
    }
}

double HUDPagerController::beginInteractive() {
    // A settle still running will not collapse the live range when it ends.
    pendingSettle_.reset();
    interactionIsActive_ = true;
    if (inputs_.onInteractionBegan) inputs_.onInteractionBegan();
    const double origin = strip_.value();
    position_ = origin;
    strip_.animateTo(origin, MotionAnimation::none());
    changeHeight(MotionAnimation::none());
    return origin;
}

void HUDPagerController::moveInteractively(double rawPosition) {
    const bool elastic = appearance_.motionBehavior() == ResolvedMotionBehavior::full;
    position_ = PagerMath::interactivePosition(rawPosition, pageCount(), elastic);
    setLiveRange(position_, position_);
    strip_.animateTo(position_, MotionAnimation::none());
    changeHeight(MotionAnimation::none());
    reportPosition(position_);
}

double HUDPagerController::displayHeight() const {
    std::vector<double> heights;
    heights.reserve(inputs_.pages.size());
    for (const HUDPage page : inputs_.pages)
        heights.push_back(resolvedHeight(page));
    return PagerMath::interpolatedHeight(position_, heights);
}

bool HUDPagerController::shouldRender(int index) const {
    return std::floor(liveRange_.lower) <= index && index <= std::ceil(liveRange_.upper);
}

int HUDPagerController::indexOf(HUDPage page) const {
    const auto found = std::find(inputs_.pages.begin(), inputs_.pages.end(), page);
    return found == inputs_.pages.end() ? 0 : static_cast<int>(found - inputs_.pages.begin());
}

double HUDPagerController::resolvedHeight(HUDPage page) const {
    const auto found = measuredHeights_.find(page);
    const double measured = found == measuredHeights_.end() ? 0 : found->second;
    const double minimum = inputs_.minimumHeight(page);
    const double needed = measured > minimum ? measured : minimum;
    // Never more than the room; std::min keeps the page's own height against a NaN room.
    return std::min(needed, inputs_.maximumHeight);
}

MotionAnimation HUDPagerController::settleAnimation() const {
    // Only full motion animates; reduced and off move at once.
    return appearance_.motionBehavior() == ResolvedMotionBehavior::full ? MotionTokens::pageSettle
                                                                        : MotionAnimation::none();
}

void HUDPagerController::setLiveRange(double from, double to) {
    const PagerLiveRange range{from, to};
    if (range == liveRange_) return;
    liveRange_ = range;
    if (hooks_.pagesChanged) hooks_.pagesChanged();
}

void HUDPagerController::changeHeight(const MotionAnimation& animation) {
    const double height = displayHeight();
    height_.animateTo(height, animation);
    if (inputs_.onHeightChange) inputs_.onHeightChange(height, animation);
}

void HUDPagerController::reportPosition(double position) const {
    if (inputs_.onPositionChange) inputs_.onPositionChange(position);
}

void HUDPagerController::completeSettle() {
    if (!pendingSettle_) return;
    const double target = *pendingSettle_;
    pendingSettle_.reset();
    setLiveRange(target, target);
}

void HUDPagerController::stripChanged() {
    // A spring has arrived when it rests on its target; a jump arrives at once.
    if (strip_.value() == strip_.target() && strip_.velocity() == 0) completeSettle();
    if (hooks_.stripMoved) hooks_.stripMoved();
}

double HUDPagerController::translatedPosition(double origin, double translation) const {
    return origin - translation / std::max(1.0, inputs_.pageWidth);
}

}  // namespace nimbrel
