#include "app/expanded/PagerMath.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace nimbrel::PagerMath {
namespace {

// How far past either end the rubber band can stretch, in pages.
constexpr double overshoot = 0.3;
// A release at least this fast is a flick to the next page.
constexpr double flickVelocity = 0.55;
// How far a slow release carries the position, per unit of velocity.
constexpr double releaseCarry = 0.3;
// Movement below which no axis is decided, and from which a diagonal counts as vertical.
constexpr double decisionDistance = 5;
constexpr double diagonalDistance = 10;
constexpr double axisRatio = 1.2;
// The share of the history kept by each new sample of the same direction.
constexpr double velocityHistory = 0.65;

}  // namespace

double interpolatedHeight(double position, std::span<const double> heights) {
    if (heights.empty()) return 0;
    if (heights.size() == 1) return heights.front();
    const double last = static_cast<double>(heights.size() - 1);
    const double clamped = std::isnan(position) ? 0 : std::clamp(position, 0.0, last);
    const double lower = std::floor(clamped);
    const auto i = static_cast<std::size_t>(lower);
    const std::size_t j = std::min(i + 1, heights.size() - 1);
    const double fraction = clamped - lower;
    return (1 - fraction) * heights[i] + fraction * heights[j];
}

double interactivePosition(double rawPosition, int pageCount, bool allowsElasticity) {
    if (pageCount < 2 || std::isnan(rawPosition)) return 0;
    const double last = pageCount - 1;
    if (!allowsElasticity) return std::clamp(rawPosition, 0.0, last);
    if (rawPosition < 0) return overshoot * std::tanh(rawPosition / overshoot);
    if (rawPosition > last) return last + overshoot * std::tanh((rawPosition - last) / overshoot);
    return rawPosition;
}

int snapTarget(double position, double velocity, int pageCount) {
    if (pageCount <= 0) return 0;
    double target = 0;
    if (velocity >= flickVelocity) {
        target = std::floor(position + 1);
    } else if (velocity <= -flickVelocity) {
        target = std::ceil(position - 1);
    } else {
        target = std::round(position + releaseCarry * velocity);
    }
    if (!(target > 0)) return 0;
    return static_cast<int>(std::min(target, static_cast<double>(pageCount - 1)));
}

AxisDecision axisDecision(double deltaX, double deltaY) {
    const double ax = std::abs(deltaX);
    const double ay = std::abs(deltaY);
    if (std::isnan(ax) || std::isnan(ay)) return AxisDecision::undecided;
    const double moved = std::max(ax, ay);
    if (moved < decisionDistance) return AxisDecision::undecided;
    if (ax >= axisRatio * ay) return AxisDecision::horizontal;
    if (ay >= axisRatio * ax) return AxisDecision::vertical;
    return moved >= diagonalDistance ? AxisDecision::vertical : AxisDecision::undecided;
}

double filteredVelocity(double previous, double sample) {
    if (previous == 0) return sample;
    if (sample == 0) return velocityHistory * previous;
    if ((previous < 0) == (sample < 0)) return (1 - velocityHistory) * sample + velocityHistory * previous;
    return sample;
}

int roundedIndex(double position) {
    if (!std::isfinite(position)) return 0;
    return static_cast<int>(
        std::clamp(std::round(position), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace nimbrel::PagerMath
