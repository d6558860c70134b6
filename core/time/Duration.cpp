/*
 * Converts durations to and from floating-point seconds and JSON, and adds and subtracts them with
 * overflow checks, all on one 128-bit count of attoseconds. Values that do not fit are reported as
 * an empty optional or an exception, except in the saturating sum, which clamps. Where text or
 * JSON is involved, the count is split into two parts that each fit 64 bits.
 */
#include "core/time/Duration.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace nimbrel {

std::optional<Duration> Duration::fromSeconds(double seconds) {
    if (!std::isfinite(seconds)) {
        return std::nullopt;
    }
    // 2^63 is exactly representable; anything at or beyond it does not fit the whole-second part.
    constexpr double limit = 9223372036854775808.0;
    // The lower bound itself passes, since -2^63 fits a signed 64-bit integer while 2^63 does not.
    if (seconds >= limit || seconds < -limit) {
        return std::nullopt;
    }
    double whole = 0;
    // Splitting first keeps the whole seconds exact. Both parts carry the sign: -1.5 gives -1 and
    // -0.5, hence -1e18 and -5e17 attoseconds.
    const double fraction = std::modf(seconds, &whole);
    const auto wholePart = Int128(static_cast<std::int64_t>(whole)) * attosecondsPerSecond;
    const auto fractionPart = static_cast<Int128>(std::llround(fraction * 1e18));
    return Duration(wholePart + fractionPart);
}

double Duration::timeInterval() const {
    // Negated as unsigned, because the smallest count, -2^127, has no positive signed counterpart.
    const UInt128 magnitude = attoseconds_ < 0 ? -static_cast<UInt128>(attoseconds_)
                                               : static_cast<UInt128>(attoseconds_);
    // Up to 2^53 the count is an exact double, and so is 1e18: one division, one rounding.
    if (magnitude < (UInt128(1) << 53)) {
        return static_cast<double>(attoseconds_) / static_cast<double>(attosecondsPerSecond);
    }
    // Beyond, the count's decimal digits scaled by 1e-18 are read as a number, which rounds once.
    constexpr std::uint64_t nineteenDigits = 10'000'000'000'000'000'000U;
    // The magnitude is at most 2^127, about 1.7e38, so this quotient is at most about 1.7e19 and
    // fits 64 bits.
    const auto high = static_cast<std::uint64_t>(magnitude / nineteenDigits);
    const auto low = static_cast<std::uint64_t>(magnitude % nineteenDigits);
    std::array<char, 48> text{};
    char* end = text.data();
    if (attoseconds_ < 0) *end++ = '-';
    char* const last = text.data() + text.size();
    if (high > 0) {
        end = std::to_chars(end, last, high).ptr;
        // The low part takes exactly 19 digits, its leading zeros included.
        char* const lowStart = end;
        end = std::to_chars(lowStart, last, low).ptr;
        std::copy_backward(lowStart, end, lowStart + 19);
        // A low part of 42 now stands in the last two of the 19 places, and 17 zeros fill the
        // rest.
        std::fill(lowStart, lowStart + 19 - (end - lowStart), '0');
        end = lowStart + 19;
    } else {
        end = std::to_chars(end, last, low).ptr;
    }
    // The longest text is a sign, 20 and 19 digits and these 4 characters: 44 of the buffer's 48.
    end = std::copy_n("e-18", 4, end);
    double seconds = 0;
    std::from_chars(text.data(), end, seconds);
    return seconds;
}

std::optional<Duration> Duration::checkedAdd(Duration other) const {
    Int128 result = 0;
    if (__builtin_add_overflow(attoseconds_, other.attoseconds_, &result)) {
        return std::nullopt;
    }
    return Duration(result);
}

std::optional<Duration> Duration::checkedSubtract(Duration other) const {
    Int128 result = 0;
    if (__builtin_sub_overflow(attoseconds_, other.attoseconds_, &result)) {
        return std::nullopt;
    }
    return Duration(result);
}

Duration Duration::saturatingAdd(Duration other) const {
    if (const auto sum = checkedAdd(other)) {
        return *sum;
    }
    const auto largest = static_cast<Int128>(~UInt128(0) >> 1);
    // A sum overflows only when both terms have the same sign, so the sign of `other` picks the
    // end to hold at.
    return Duration(other.attoseconds_ > 0 ? largest : -largest - 1);
}

void to_json(nlohmann::json& json, const Duration& duration) {
    const auto bits = static_cast<UInt128>(duration.attoseconds());
    // The halves are the two's complement bits: -1 attosecond is written as [-1,
    // 18446744073709551615].
    const auto high = static_cast<std::int64_t>(static_cast<std::uint64_t>(bits >> 64));
    const auto low = static_cast<std::uint64_t>(bits);
    json = nlohmann::json::array({high, low});
}

void from_json(const nlohmann::json& json, Duration& duration) {
    if (!json.is_array() || json.size() != 2) {
        throw nlohmann::json::type_error::create(302, "a duration is an array of two integers", &json);
    }
    const auto& high = json[0];
    const auto& low = json[1];
    // The high half is signed: an unsigned JSON number above INT64_MAX does not fit it.
    const bool highFits = high.is_number_integer() &&
                          (high.is_number_unsigned()
                               ? high.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max())
                               : true);
    if (!highFits || !low.is_number_integer() || (!low.is_number_unsigned() && low.get<std::int64_t>() < 0)) {
        throw nlohmann::json::type_error::create(302, "a duration is an array of two integers", &json);
    }
    const auto bits = (static_cast<UInt128>(static_cast<std::uint64_t>(high.get<std::int64_t>())) << 64) |
                      static_cast<UInt128>(low.get<std::uint64_t>());
    // Assigned only after the checks, so a throw leaves the target as it was.
    duration = Duration::fromAttoseconds(static_cast<Int128>(bits));
}

}  // namespace nimbrel
