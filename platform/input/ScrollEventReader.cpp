/*
 * Turns Qt's wheel events into scroll events and gives a touchpad's events the gesture phases they
 * lack. Reading an event settles its device, closes a gesture the event cannot continue, converts
 * the deltas, then opens or extends a gesture. A sleeping task watches the same gesture and
 * arrival time, and closes the gesture when no further event comes. Both paths end it through
 * endGesture, which empties gesture_, so a gesture ends once.
 */
#include "platform/input/ScrollEventReader.h"

#include <utility>

#include <QPointingDevice>
#include <QWheelEvent>

#include "core/time/TimeSource.h"
#include "platform/screens/ScreenSpace.h"

namespace nimbrel {

namespace {

constexpr double eighthsOfADegreePerNotch = 120;

}  // namespace

struct ScrollGestureEnd {
    // Sleeps until the open gesture's deadline, again while later events move it, then ends it.
    static Task run(WeakReference<ScrollEventReader> owner, TimeSource& clock, MonotonicInstant deadline) {
        for (;;) {
            co_await clock.sleepUntil(deadline);
            // The reader may have been destroyed during the sleep, so it is looked up again after
            // each one.
            ScrollEventReader* const alive = owner.get();
            if (!alive) co_return;
            ScrollEventReader& reader = *alive;
            const std::optional<MonotonicInstant> current = reader.gestureDeadline();
            // With events at 0 and 40 ms, the task wakes at 100, finds the deadline moved to 140
            // and sleeps again, so one task serves the whole gesture.
            if (current && clock.now() < *current) {
                deadline = *current;
                continue;
            }
            // Cleared before endGesture runs the callback, so that a read made from inside it
            // starts a new task.
            reader.endTaskRunning_ = false;
            reader.endTask_.detach();
            // No deadline means read has already ended the gesture, as when a wheel took over from
            // the touchpad.
            if (current) reader.endGesture();
            co_return;
        }
    }
};

ScrollEventReader::ScrollEventReader(TimeSource& continuousClock, ScrollDeviceClient* devices)
    : clock_(continuousClock), devices_(devices) {}

ScrollEventReader::~ScrollEventReader() {
    endTask_.cancel();
}

void ScrollEventReader::setOnGestureEnded(std::function<void(const ScrollEvent&)> onGestureEnded) {
    onGestureEnded_ = std::move(onGestureEnded);
}

ScrollEventReader::Device ScrollEventReader::describe(const QWheelEvent& event, MonotonicInstant now) {
    const QPointingDevice* pointingDevice = event.pointingDevice();
    const std::int64_t id = pointingDevice != nullptr ? pointingDevice->systemId() : -1;
    // Within a burst the last answer is reused, which spares a query per event and keeps the
    // device's kind steady.
    if (lastDevice_ && lastDevice_->id == id && now - lastArrival_ < touchpadGestureGap) {
        return *lastDevice_;
    }
    const std::optional<ScrollDeviceTraits> traits = devices_ != nullptr ? devices_->traits(id) : std::nullopt;
    if (traits) {
        return {.id = id, .isTouchpad = traits->isTouchpad, .naturalScrolling = traits->naturalScrolling};
    }
    const bool qtTouchpad = pointingDevice != nullptr && pointingDevice->type() == QInputDevice::DeviceType::TouchPad;
    return {.id = id, .isTouchpad = qtTouchpad || !event.pixelDelta().isNull(), .naturalScrolling = false};
}

ScrollEvent ScrollEventReader::read(const QWheelEvent& event, std::uintptr_t window) {
    const MonotonicInstant now = clock_.now();
    const Device device = describe(event, now);
    const bool deviceChanged = !lastDevice_ || lastDevice_->id != device.id;
    // Judged before lastDevice_ and lastArrival_ are overwritten below, since it compares with the
    // previous event.
    if (gesture_ && (deviceChanged || now - lastArrival_ >= touchpadGestureGap)) {
        endGesture();
    }
    lastDevice_ = device;
    lastArrival_ = now;

    const bool pixels = !event.pixelDelta().isNull();
    // 15 / 120 is 0.125 points per eighth, so an angle delta of 30 gives 3.75 points.
    const double pointsPerEighth = pointsPerWheelNotch / eighthsOfADegreePerNotch;
    ScrollEvent scroll{
        .scrollingDeltaX = pixels ? event.pixelDelta().x() : event.angleDelta().x() * pointsPerEighth,
        .scrollingDeltaY = pixels ? event.pixelDelta().y() : event.angleDelta().y() * pointsPerEighth,
        .hasPreciseScrollingDeltas = device.isTouchpad,
        .isDirectionInvertedFromDevice = device.naturalScrolling || event.inverted(),
        .phase = {},
        .momentumPhase = {},
        .timestamp = static_cast<double>(event.timestamp()) / 1000,
        .location = ScreenSpace::current().toGlobal(event.globalPosition()),
        .window = window,
    };
    if (!device.isTouchpad) {
        return scroll;
    }
    scroll.phase = gesture_ ? ScrollPhase::changed : ScrollPhase::began;
    gesture_ = scroll;
    if (!endTaskRunning_) {
        endTaskRunning_ = true;
        endTask_ = spawn(ScrollGestureEnd::run(lifetime_.weak(), clock_, now + touchpadGestureGap));
    }
    return scroll;
}

std::optional<MonotonicInstant> ScrollEventReader::gestureDeadline() const {
    if (!gesture_) return std::nullopt;
    return lastArrival_ + touchpadGestureGap;
}

void ScrollEventReader::endGesture() {
    // Emptied before the callback runs, so a nested read finds no open gesture. Callers must make
    // sure one is open.
    ScrollEvent ended = *std::exchange(gesture_, std::nullopt);
    ended.scrollingDeltaX = 0;
    ended.scrollingDeltaY = 0;
    ended.phase = ScrollPhase::ended;
    // The end is dated one gap after the last event: 12.5 s becomes 12.6 s.
    ended.timestamp += touchpadGestureGap.timeInterval();
    if (onGestureEnded_) {
        onGestureEnded_(ended);
    }
}

}  // namespace nimbrel
