#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Task.h"
#include "core/time/Duration.h"
#include "core/time/MonotonicInstant.h"
#include "platform/input/ScrollDeviceClient.h"
#include "platform/input/ScrollEvent.h"

class QWheelEvent;

namespace nimbrel {

class TimeSource;

// Reads Qt's wheel events as the island's scroll events. One reader serves one consumer (a gesture or
// pager bridge), since it follows the stream of events it is given.
//
// Deltas become points: Qt's pixel deltas as they are, otherwise its angle in degrees, one point per
// degree, so one notch of a wheel (120 eighths of a degree) is 15 points; the X11 driver scrolls a
// touchpad in the same measure. Signs stay Qt's, which are the scroll event's; whether the user's
// natural-scrolling setting inverted them is Qt's `inverted()` or, where the device client describes
// the device (Qt on X11 does not report the setting), the device's setting.
//
// A touchpad (described so by the device client, else an event with pixel deltas or from a device Qt
// calls a touchpad) scrolls in gestures, which X11 delivers without phases: the first event after a
// quiet spell begins a gesture, the next ones change it, and a gesture ends when its device has sent
// nothing for `touchpadGestureGap` on the continuous clock, or another device scrolls: the reader then
// tells `onGestureEnded` of an ended event with no delta (inside `read` when the next event arrives
// before the clock has woken the reader). A wheel's events carry no phase. The reader never makes
// momentum events. Main thread only; the clock resumes its sleepers there.
class ScrollEventReader {
public:
    // Touchpad drivers send while the fingers move, one event per frame of the pad (every 7 to 15 ms);
    // a pause of many frames is the fingers lifting or resting.
    static constexpr Duration touchpadGestureGap = Duration::milliseconds(100);
    static constexpr double pointsPerWheelNotch = 15;

    // `devices` may be absent: Qt's own description of each event is used alone.
    ScrollEventReader(TimeSource& continuousClock, ScrollDeviceClient* devices);
    ~ScrollEventReader();
    ScrollEventReader(const ScrollEventReader&) = delete;
    ScrollEventReader& operator=(const ScrollEventReader&) = delete;

    void setOnGestureEnded(std::function<void(const ScrollEvent&)> onGestureEnded);

    // The event as the island sees it; `window` names the window it was delivered to.
    ScrollEvent read(const QWheelEvent& event, std::uintptr_t window);

private:
    friend struct ScrollGestureEnd;

    struct Device {
        std::int64_t id = -1;
        bool isTouchpad = false;
        bool naturalScrolling = false;
    };

    Device describe(const QWheelEvent& event, MonotonicInstant now);
    void endGesture();
    // When the open gesture ends unless another event arrives first.
    std::optional<MonotonicInstant> gestureDeadline() const;

    TimeSource& clock_;
    ScrollDeviceClient* devices_;
    std::function<void(const ScrollEvent&)> onGestureEnded_;
    // The device of the last event, asked about again only after a quiet spell.
    std::optional<Device> lastDevice_;
    MonotonicInstant lastArrival_;
    // The last event of the open gesture.
    std::optional<ScrollEvent> gesture_;
    TaskHandle endTask_;
    bool endTaskRunning_ = false;
    // The task that ends a gesture holds the reader through this.
    LifetimeGuard<ScrollEventReader> lifetime_{this, "ScrollEventReader"};
};

}  // namespace nimbrel
