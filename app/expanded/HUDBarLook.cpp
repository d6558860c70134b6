/*
 * Works out how much of a level bar is filled, as plain arithmetic without a widget.
 */
#include "app/expanded/HUDBarLook.h"

#include <algorithm>

namespace nimbrel::HUDBarLook {
namespace {

double length(double points) {
    return points > 0 ? points : 0;
}

}  // namespace

double level(double value) {
    return value > 0 ? std::min(value, 1.0) : 0;
}

double fillWidth(double value, double width, double height) {
    const double bar = length(width);
    // A bar 100 wide and 6 high fills 50 at 0.5, and 6 rather than 2 at 0.02.
    return std::min(std::max(length(height), bar * level(value)), std::max(bar, length(height)));
}

}  // namespace nimbrel::HUDBarLook
