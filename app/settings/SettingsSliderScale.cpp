/*
 * Maps slider positions to values and back by counting whole steps up from the lower bound.
 */
#include "app/settings/SettingsSliderScale.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {

// A zero, negative or non-finite step counts as 1, so positionOf never divides by zero.
double usableStep(double step) {
    return step > 0 && std::isfinite(step) ? step : 1;
}

}  // namespace

int SettingsSliderScale::lastPosition() const {
    return positionOf(upper);
}

int SettingsSliderScale::positionOf(double value) const {
    // std::clamp needs a high bound that is not below the low one, so an inverted range collapses
    // to lower; NaN and infinity give lower too.
    const double clamped = std::isfinite(value) ? std::clamp(value, lower, std::max(lower, upper)) : lower;
    return static_cast<int>(std::lround((clamped - lower) / usableStep(step)));
}

double SettingsSliderScale::valueAt(int position) const {
    // The cap matters when the last step overshoots: from 0 to 1 in steps of 0.6 the last position
    // is 2, and 1.2 becomes 1.
    return std::min(std::max(lower, upper), lower + std::max(position, 0) * usableStep(step));
}

}  // namespace nimbrel
