#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/overlay/PointerZones.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/Task.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/display/Rect.h"
#include "core/time/Duration.h"

namespace nimbrel {

class PointerClient;
class TimeSource;

// Watches the pointer everywhere on screen for the island's owner and tells it three things: that the
// pointer entered or left the island (hover), that it moved, and that it moved onto another display.
// The island is what the zone provider answers at each step: hovering starts in an enter rectangle at
// once and ends only when the pointer has been outside every stay rectangle for `exitDelay` on the
// continuous clock, so crossing a gap between two stay rectangles keeps the hover.
//
// A position on no display (such as the top row of a screen, whose top edge belongs to none) tells
// nothing about the display: the monitor keeps the display it last found the pointer on, and reports a
// change only when it finds the pointer on another one.
//
// The owner sets the zone provider and the callbacks before `start`. Main thread only (checked in
// debug builds); the clock must resume its sleepers on the main thread.
class PointerMonitor {
public:
    static constexpr Duration exitDelay = Duration::milliseconds(150);
    // Moves of at most this many points on both axes are skipped when they cannot change the hover by
    // the zones last fetched.
    static constexpr double skipDistance = 2;

    // The frames of the connected displays, in order, in global screen coordinates (points, y up).
    using DisplayFrames = std::function<std::vector<Rect>()>;

    PointerMonitor(PointerClient& pointer, TimeSource& continuousClock, DisplayFrames displayFrames);
    ~PointerMonitor();
    PointerMonitor(const PointerMonitor&) = delete;
    PointerMonitor& operator=(const PointerMonitor&) = delete;

    // Asked for the zones at every processed step and exit check; without one, both lists are empty.
    void setZoneProvider(std::function<PointerZones()> zoneProvider);
    // Told true on entering, false on leaving.
    void setOnHoverChange(std::function<void(bool isInside)> onHoverChange);
    // Told every processed position.
    void setOnPointerMove(std::function<void(Point location)> onPointerMove);
    // Told when the pointer was found on another display; without it, displays are not followed.
    void setOnPointerMovedToDifferentDisplay(std::function<void()> onPointerMovedToDifferentDisplay);

    // Processes every move and every press of the pointer until `stop`; a second start does nothing.
    void start();
    // Stops following the pointer and resets the hover state.
    void stop();
    // Outside, no pending exit, nothing remembered of positions, displays or zones; tells nobody.
    void resetHoverState();
    // Takes over a hover state the owner found out by itself, at the pointer's current location; tells
    // nobody.
    void adoptHoverState(bool isInside);
    // One step at `location`; `force` looks the display up again and never skips the step.
    void process(Point location, bool force);

    bool isInside() const { return isInside_; }

private:
    friend struct PointerExitCheck;

    bool skips(Point location) const;
    void trackDisplay(Point location);
    void scheduleExitCheck();
    void confirmExit();
    PointerZones zones() const;

    PointerClient& pointer_;
    TimeSource& clock_;
    DisplayFrames displayFrames_;
    std::function<PointerZones()> zoneProvider_;
    std::function<void(bool)> onHoverChange_;
    std::function<void(Point)> onPointerMove_;
    std::function<void()> onPointerMovedToDifferentDisplay_;
    ThreadAffinity affinity_{"PointerMonitor"};

    bool started_ = false;
    bool isInside_ = false;
    TaskHandle exitTask_;
    bool exitPending_ = false;
    std::optional<std::string> lastDisplayHit_;
    std::optional<Rect> lastDisplayFrame_;
    std::optional<Point> lastProcessedLocation_;
    PointerZones lastZones_;
    Subscription pointerActivity_;
    LifetimeGuard<PointerMonitor> lifetime_{this, "PointerMonitor"};
};

}  // namespace nimbrel
