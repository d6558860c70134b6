#include "core/display/DisplaySnapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nimbrel {

namespace {

// Written from the truncated double rather than through an integer cast, which would be undefined for
// values beyond the integer's range. Adding 0.0 turns a truncated -0.5 (negative zero) into "0".
std::string truncatedDecimal(double value) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::trunc(value) + 0.0);
    return buffer;
}

}  // namespace

std::string DisplaySnapshot::identityKey() const {
    if (displayUUID) {
        return *displayUUID;
    }
    return "frame:" + truncatedDecimal(frame.minX()) + "," + truncatedDecimal(frame.minY()) + "," +
           truncatedDecimal(frame.width) + "," + truncatedDecimal(frame.height);
}

double DisplaySnapshot::menuBarHeight() const {
    return std::max(0.0, frame.maxY() - visibleFrame.maxY());
}

}  // namespace nimbrel
