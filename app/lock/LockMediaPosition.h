#pragma once

#include <QString>

#include "app/lock/LockScreenContent.h"

namespace nimbrel {

// The media card's position row at one moment: elapsed and remaining labels and the filled fraction of
// its track. Without a usable duration both labels read "-:--" and nothing is filled.
struct LockMediaPosition {
    QString elapsed;
    QString remaining;
    double fraction = 0;

    static LockMediaPosition at(const LockMediaSnapshot& snapshot, WallInstant moment);
};

}  // namespace nimbrel
