/*
 * Turns a track snapshot and a moment into the two time labels and the filled fraction of the
 * position row.
 */
#include "app/lock/LockMediaPosition.h"

#include <algorithm>
#include <cmath>

#include "app/design/DurationFormatting.h"

namespace nimbrel {

LockMediaPosition LockMediaPosition::at(const LockMediaSnapshot& snapshot, WallInstant moment) {
    const std::optional<double>& known = snapshot.content.durationSeconds;
    const double duration = known && std::isfinite(*known) && *known > 0 ? *known : 0;
    if (duration == 0) return {QStringLiteral("-:--"), QStringLiteral("-:--"), 0};
    // Capped so the fraction stays at most 1; 72 of 180 seconds leaves 108 and fills 0.4.
    const double elapsed = std::min(duration, snapshot.position(moment));
    return {DurationFormatting::clock(elapsed),
            QChar(0x2212) + DurationFormatting::clock(std::max(duration - elapsed, 0.0)), elapsed / duration};
}

}  // namespace nimbrel
