#include "app/design/DurationFormatting.h"

#include "app/design/RoundedNumber.h"

namespace nimbrel::DurationFormatting {

QString clock(double seconds) {
    const int total = roundedWithin(seconds, 0, longestClockSeconds);
    const int secondsPart = total % 60;
    if (total < 3600) return QString::asprintf("%d:%02d", total / 60, secondsPart);
    return QString::asprintf("%d:%02d:%02d", total / 3600, total % 3600 / 60, secondsPart);
}

QString clock(Duration duration) {
    // Whole seconds and the attosecond rest, each taken as a double from the 128-bit count, so that no
    // duration wraps through a narrower integer on the way.
    const Int128 attoseconds = duration.attoseconds();
    const double whole = static_cast<double>(attoseconds / Duration::attosecondsPerSecond);
    const double rest = static_cast<double>(attoseconds % Duration::attosecondsPerSecond) * 1e-18;
    return clock(whole + rest);
}

}  // namespace nimbrel::DurationFormatting
