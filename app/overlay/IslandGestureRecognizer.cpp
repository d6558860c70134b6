#include "app/overlay/IslandGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace nimbrel::IslandGestureRecognizer {

namespace {

// Travel under which a swipe means nothing yet, and beyond which an unclear one is given up.
constexpr double armingDistance = 8;
constexpr double giveUpDistance = 16;
// How much one direction must dominate the other.
constexpr double dominance = 1.2;

double finite(double value) {
    return std::isfinite(value) ? value : 0;
}

bool isHorizontal(Point offset) {
    return std::abs(offset.x) >= dominance * std::abs(offset.y);
}
bool isVertical(Point offset) {
    return std::abs(offset.y) >= dominance * std::abs(offset.x);
}
double travel(Point offset) {
    return std::max(std::abs(offset.x), std::abs(offset.y));
}

bool skipsMedia(const Context& context) {
    return context.settings.swipeToSkipMedia && context.mediaIsVisible &&
           (context.surface == IslandGestureSurface::compact || context.surface == IslandGestureSurface::peek);
}

// Whether a vertical swipe (downwards when `down`) is wanted on the surface.
bool wantsVertical(bool down, const Context& context) {
    const GestureSettings& settings = context.settings;
    switch (context.surface) {
    case IslandGestureSurface::compact:
        return down && settings.swipeToToggleOpen;
    case IslandGestureSurface::peek:
        return down ? settings.swipeToToggleOpen : settings.swipeToDismissActivity;
    case IslandGestureSurface::expanded:
        return !down && settings.swipeToToggleOpen;
    case IslandGestureSurface::none:
        return false;
    }
    return false;
}

}  // namespace

Point normalisedDelta(const ScrollEvent& event) {
    const double sign = event.isDirectionInvertedFromDevice ? 1 : -1;
    return {sign * finite(event.scrollingDeltaX), sign * finite(event.scrollingDeltaY)};
}

Arming arming(Point offset, const Context& context) {
    const double distance = travel(offset);
    if (distance < armingDistance) {
        return Arming::keepTracking;
    }
    if (isHorizontal(offset)) {
        return skipsMedia(context) ? Arming::armHorizontal : Arming::giveUp;
    }
    if (isVertical(offset)) {
        return wantsVertical(offset.y > 0, context) ? Arming::armVertical : Arming::giveUp;
    }
    return distance < giveUpDistance ? Arming::keepTracking : Arming::giveUp;
}

std::optional<IslandGestureOutcome> outcome(Point offset, const Context& context) {
    if (context.surface == IslandGestureSurface::none || travel(offset) < armingDistance) {
        return std::nullopt;
    }
    if (isHorizontal(offset)) {
        if (!skipsMedia(context)) {
            return std::nullopt;
        }
        return offset.x < 0 ? IslandGestureOutcome::nextTrack : IslandGestureOutcome::previousTrack;
    }
    if (!isVertical(offset)) {
        return std::nullopt;
    }
    const bool down = offset.y > 0;
    if (!wantsVertical(down, context)) {
        return std::nullopt;
    }
    switch (context.surface) {
    case IslandGestureSurface::compact:
        return IslandGestureOutcome::open;
    case IslandGestureSurface::peek:
        return down ? IslandGestureOutcome::open : IslandGestureOutcome::dismissPeek;
    case IslandGestureSurface::expanded:
        return IslandGestureOutcome::collapse;
    case IslandGestureSurface::none:
        break;
    }
    return std::nullopt;
}

}  // namespace nimbrel::IslandGestureRecognizer
