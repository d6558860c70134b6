/*
 * Turns pointer positions into hover, move and display callbacks. Each observed move or press goes
 * through process, which drops it when skips finds that it cannot matter, then follows the
 * display, reports the move, fetches fresh zones and weighs them against isInside_. Entering takes
 * effect at once, while leaving starts a delayed task that ends in confirmExit. exitPending_ ties
 * the two together: one check waits at a time, and a processed step back inside a stay rectangle
 * cancels it.
 */
#include "app/overlay/PointerMonitor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/time/TimeSource.h"
#include "platform/input/PointerClient.h"

namespace nimbrel {

namespace {

// A display is known by its frame's origin, each coordinate truncated towards zero: "1512,0".
std::string displayKey(const Rect& frame) {
    return std::to_string(static_cast<long long>(frame.minX())) + "," +
           std::to_string(static_cast<long long>(frame.minY()));
}

}  // namespace

// Holds the monitor only weakly across the sleep, so one destroyed in the meantime is not called.
struct PointerExitCheck {
    static Task run(WeakReference<PointerMonitor> owner, TimeSource& clock) {
        co_await clock.sleepFor(PointerMonitor::exitDelay);
        if (PointerMonitor* monitor = owner.get()) monitor->confirmExit();
    }
};

PointerMonitor::PointerMonitor(PointerClient& pointer, TimeSource& continuousClock, DisplayFrames displayFrames)
    : pointer_(pointer), clock_(continuousClock), displayFrames_(std::move(displayFrames)) {}

PointerMonitor::~PointerMonitor() {
    exitTask_.cancel();
}

void PointerMonitor::setZoneProvider(std::function<PointerZones()> zoneProvider) {
    affinity_.check();
    zoneProvider_ = std::move(zoneProvider);
}

void PointerMonitor::setOnHoverChange(std::function<void(bool)> onHoverChange) {
    affinity_.check();
    onHoverChange_ = std::move(onHoverChange);
}

void PointerMonitor::setOnPointerMove(std::function<void(Point)> onPointerMove) {
    affinity_.check();
    onPointerMove_ = std::move(onPointerMove);
}

void PointerMonitor::setOnPointerMovedToDifferentDisplay(std::function<void()> onPointerMovedToDifferentDisplay) {
    affinity_.check();
    onPointerMovedToDifferentDisplay_ = std::move(onPointerMovedToDifferentDisplay);
}

void PointerMonitor::start() {
    affinity_.check();
    if (started_) return;
    started_ = true;
    // A press tells where the pointer is as well as a move does: the pointer may have been put there
    // without any motion (another program warped it), and a position the monitor never judged would
    // otherwise stand as the last one, so that the hand bringing the pointer back to it is skipped.
    pointerActivity_ = pointer_.observe([this](const PointerActivity& activity) { process(activity.location, false); });
}

void PointerMonitor::stop() {
    affinity_.check();
    started_ = false;
    pointerActivity_.reset();
    resetHoverState();
}

void PointerMonitor::resetHoverState() {
    affinity_.check();
    exitTask_.cancel();
    exitPending_ = false;
    isInside_ = false;
    lastProcessedLocation_.reset();
    lastDisplayHit_.reset();
    lastDisplayFrame_.reset();
    lastZones_ = {};
}

// Leaves lastZones_ and the remembered display as they are, so a following move within
// skipDistance is judged by those zones.
void PointerMonitor::adoptHoverState(bool isInside) {
    affinity_.check();
    exitTask_.cancel();
    exitPending_ = false;
    isInside_ = isInside;
    lastProcessedLocation_ = pointer_.location();
}

PointerZones PointerMonitor::zones() const {
    return zoneProvider_ ? zoneProvider_() : PointerZones{};
}

// A skipped move does not update lastProcessedLocation_, so small moves add up: after a step at x
// 100, 101.5 may be skipped, but 103 is 3 away and is processed.
bool PointerMonitor::skips(Point location) const {
    if (!lastProcessedLocation_ || std::abs(location.x - lastProcessedLocation_->x) > skipDistance ||
        std::abs(location.y - lastProcessedLocation_->y) > skipDistance) {
        return false;
    }
    return isInside_ ? lastZones_.stays(location) : !lastZones_.enters(location);
}

void PointerMonitor::process(Point location, bool force) {
    affinity_.check();
    if (force) {
        // lastDisplayHit_ is kept, so the fresh lookup can still tell a change of display.
        lastDisplayFrame_.reset();
    } else if (skips(location)) {
        return;
    }
    lastProcessedLocation_ = location;
    trackDisplay(location);
    if (onPointerMove_) onPointerMove_(location);
    // Fetched after the move callback, so zones that the owner changes in it count in this very
    // step.
    lastZones_ = zones();
    if (isInside_) {
        if (lastZones_.stays(location)) {
            exitTask_.cancel();
            exitPending_ = false;
        } else {
            scheduleExitCheck();
        }
    } else if (lastZones_.enters(location)) {
        exitTask_.cancel();
        exitPending_ = false;
        isInside_ = true;
        if (onHoverChange_) onHoverChange_(true);
    }
}

void PointerMonitor::trackDisplay(Point location) {
    if (!onPointerMovedToDifferentDisplay_ || (lastDisplayFrame_ && lastDisplayFrame_->contains(location))) {
        return;
    }
    const std::vector<Rect> frames = displayFrames_ ? displayFrames_() : std::vector<Rect>();
    const auto found = std::ranges::find_if(frames, [&](const Rect& frame) { return frame.contains(location); });
    // On no display: nothing is learnt, and the display the pointer was last on stays.
    if (found == frames.end()) return;
    std::string key = displayKey(*found);
    // The first display found is only remembered, as there is no earlier key to differ from.
    const bool changed = lastDisplayHit_ && *lastDisplayHit_ != key;
    lastDisplayHit_ = std::move(key);
    lastDisplayFrame_ = *found;
    if (changed) onPointerMovedToDifferentDisplay_();
}

void PointerMonitor::scheduleExitCheck() {
    // The first step outside fixes the deadline: leaving at 0 ms and moving outside again at 100
    // ms still gives a check at 150 ms.
    if (exitPending_) return;
    exitPending_ = true;
    exitTask_ = spawn(PointerExitCheck::run(lifetime_.weak(), clock_));
}

void PointerMonitor::confirmExit() {
    affinity_.check();
    exitPending_ = false;
    // This runs inside the task that exitTask_ holds, so the handle is given up before the
    // callback, where a stop or reset would cancel through it.
    exitTask_.detach();
    // Zones and location are both asked for anew, since the island may have changed without any
    // pointer move.
    if (zones().stays(pointer_.location())) return;
    isInside_ = false;
    if (onHoverChange_) onHoverChange_(false);
}

}  // namespace nimbrel
