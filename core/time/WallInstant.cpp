#include "core/time/WallInstant.h"

#include <cmath>
#include <cstdint>

namespace nimbrel {
namespace {

// The attosecond count nearest to the exact value of `seconds` (halves away from zero). Paired with
// Duration::timeInterval, which gives the double nearest to a count, a number read and written again
// reads as the same count. Nothing for NaN, infinities and 2^63 s or more either way.
std::optional<Duration> nearestAttoseconds(double seconds) {
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(seconds) || seconds >= limit || seconds < -limit) {
        return std::nullopt;
    }
    // |seconds| = mantissa × 2^exponent exactly, with a mantissa of at most 53 bits.
    int exponent = 0;
    const double fraction = std::frexp(std::abs(seconds), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    // mantissa × 1e18 < 2^113; the shift left is at most 10 bits, since |seconds| < 2^63.
    const UInt128 scaled = UInt128(mantissa) * UInt128(Duration::attosecondsPerSecond);
    UInt128 count = 0;
    if (exponent >= 0) {
        count = scaled << exponent;
    } else if (exponent > -128) {
        const int shift = -exponent;
        count = scaled >> shift;
        const UInt128 remainder = scaled - (count << shift);
        if (remainder >= UInt128(1) << (shift - 1)) ++count;
    }
    const auto magnitude = static_cast<Int128>(count);
    return Duration::fromAttoseconds(seconds < 0 ? -magnitude : magnitude);
}

}  // namespace

std::optional<WallInstant> WallInstant::fromSecondsSinceReferenceDate(double seconds) {
    if (const auto sinceReference = nearestAttoseconds(seconds)) {
        return referenceDate() + *sinceReference;
    }
    return std::nullopt;
}

double WallInstant::secondsSinceReferenceDate() const {
    return (*this - referenceDate()).timeInterval();
}

std::optional<WallInstant> WallInstant::checkedAdd(Duration offset) const {
    if (const auto moved = sinceEpoch_.checkedAdd(offset)) {
        return WallInstant(*moved);
    }
    return std::nullopt;
}

std::optional<Duration> WallInstant::checkedSubtract(WallInstant earlier) const {
    return sinceEpoch_.checkedSubtract(earlier.sinceEpoch_);
}

}  // namespace nimbrel
