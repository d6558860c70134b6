/*
 * Holds the duration editor's arithmetic as functions without state, each taking the minutes or
 * the size scale it works on.
 */
#include "app/system/TimerDurationEditorPolicy.h"

#include <algorithm>

#include "app/design/LocalizedFormat.h"

namespace nimbrel::TimerDurationEditorPolicy {
namespace {

int clampedMinutes(long long minutes) {
    return static_cast<int>(std::clamp<long long>(minutes, minimumMinutes, maximumMinutes));
}

}  // namespace

int adjusted(int minutes, int step) {
    // Added as long long, so a large step cannot overflow before the clamp. 200 with step -1
    // becomes 180, then 179.
    return clampedMinutes(static_cast<long long>(clampedMinutes(minutes)) + step);
}

bool canDecrease(int minutes) {
    return minutes >= minimumMinutes + 1;
}

bool canIncrease(int minutes) {
    return minutes <= maximumMinutes - 1;
}

Duration startDuration(int minutes) {
    return Duration::seconds(clampedMinutes(minutes) * 60LL);
}

QString accessibilityValue(int minutes) {
    return localizedFormat("%d min", minutes);
}

double iconButtonDiameter(double sizeScale) {
    return std::max(44.0, 28 * contentScale(sizeScale));
}

}  // namespace nimbrel::TimerDurationEditorPolicy
