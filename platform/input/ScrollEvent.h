#pragma once

#include <cstdint>

#include "core/display/Rect.h"

namespace nimbrel {

// The phases of a scroll gesture, as a set of flags. A trackpad's two-finger swipe begins, changes and
// ends (or is cancelled); its coasting afterwards comes as momentum events with a momentum phase of its
// own. A classic mouse wheel has neither phase: both sets are empty.
enum class ScrollPhase : std::uint8_t {
    began = 1,
    stationary = 2,
    changed = 4,
    ended = 8,
    cancelled = 16,
    mayBegin = 32,
};

class ScrollPhaseSet {
public:
    constexpr ScrollPhaseSet() = default;
    constexpr ScrollPhaseSet(ScrollPhase phase) : bits_(static_cast<std::uint8_t>(phase)) {}  // NOLINT: a set of one

    constexpr bool empty() const { return bits_ == 0; }
    constexpr bool contains(ScrollPhase phase) const { return (bits_ & static_cast<std::uint8_t>(phase)) != 0; }
    constexpr ScrollPhaseSet operator|(ScrollPhaseSet other) const { return fromBits(bits_ | other.bits_); }
    constexpr std::uint8_t bits() const { return bits_; }
    constexpr bool operator==(const ScrollPhaseSet&) const = default;

private:
    static constexpr ScrollPhaseSet fromBits(unsigned bits) {
        ScrollPhaseSet set;
        set.bits_ = static_cast<std::uint8_t>(bits);
        return set;
    }
    std::uint8_t bits_ = 0;
};

// One scroll-wheel event as the island's gesture logic sees it, whatever device and window system sent
// it. Deltas are in points with the platform's sign: positive y scrolls the content down (the fingers
// or the wheel move towards the user), positive x scrolls it right; `isDirectionInvertedFromDevice` is
// true when the user's natural-scrolling setting inverted them relative to the device's motion.
struct ScrollEvent {
    double scrollingDeltaX = 0;
    double scrollingDeltaY = 0;
    // Pixel-precise deltas (a trackpad), as opposed to wheel steps converted to points.
    bool hasPreciseScrollingDeltas = false;
    bool isDirectionInvertedFromDevice = false;
    ScrollPhaseSet phase;
    ScrollPhaseSet momentumPhase;
    // Seconds on a monotonic clock; only differences between events are meaningful.
    double timestamp = 0;
    // Where the pointer was, in global screen coordinates (points, y up).
    Point location;
    // The window the event was delivered to (an opaque identity; 0 when none).
    std::uintptr_t window = 0;
};

}  // namespace nimbrel
