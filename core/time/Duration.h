#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace nimbrel {

__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

// A monotonic time or time span: a signed 128-bit count of attoseconds (1e-18 s).
class Duration {
public:
    static constexpr std::int64_t attosecondsPerSecond = 1'000'000'000'000'000'000;

    constexpr Duration() = default;

    static constexpr Duration zero() { return Duration(); }
    static constexpr Duration fromAttoseconds(Int128 attoseconds) { return Duration(attoseconds); }
    static constexpr Duration seconds(std::int64_t seconds) { return Duration(Int128(seconds) * attosecondsPerSecond); }
    static constexpr Duration milliseconds(std::int64_t ms) { return Duration(Int128(ms) * 1'000'000'000'000'000); }
    static constexpr Duration microseconds(std::int64_t us) { return Duration(Int128(us) * 1'000'000'000'000); }
    static constexpr Duration nanoseconds(std::int64_t ns) { return Duration(Int128(ns) * 1'000'000'000); }

    // A fractional number of seconds, rounded to the nearest attosecond. Nothing for NaN, infinities
    // and values whose whole seconds do not fit a signed 64-bit integer.
    static std::optional<Duration> fromSeconds(double seconds);

    constexpr Int128 attoseconds() const { return attoseconds_; }
    // Whole seconds, truncated toward zero, and the remainder carrying the sign of the whole count.
    constexpr std::int64_t wholeSeconds() const {
        return static_cast<std::int64_t>(attoseconds_ / attosecondsPerSecond);
    }
    constexpr std::int64_t attosecondRemainder() const {
        return static_cast<std::int64_t>(attoseconds_ % attosecondsPerSecond);
    }
    // The duration as a double number of seconds: the one nearest to it.
    double timeInterval() const;

    // Sums and differences that report overflow of the 128-bit count instead of wrapping.
    std::optional<Duration> checkedAdd(Duration other) const;
    std::optional<Duration> checkedSubtract(Duration other) const;
    // A sum held at the largest or smallest duration instead of overflowing: a deadline that far away
    // is never reached.
    Duration saturatingAdd(Duration other) const;

    constexpr Duration operator+(Duration other) const { return Duration(attoseconds_ + other.attoseconds_); }
    constexpr Duration operator-(Duration other) const { return Duration(attoseconds_ - other.attoseconds_); }
    constexpr Duration operator-() const { return Duration(-attoseconds_); }
    constexpr Duration& operator+=(Duration other) {
        attoseconds_ += other.attoseconds_;
        return *this;
    }
    constexpr Duration& operator-=(Duration other) {
        attoseconds_ -= other.attoseconds_;
        return *this;
    }
    constexpr Duration operator*(std::int64_t factor) const { return Duration(attoseconds_ * factor); }

    constexpr bool operator==(const Duration&) const = default;
    constexpr std::strong_ordering operator<=>(const Duration& other) const {
        return attoseconds_ <=> other.attoseconds_;
    }

private:
    constexpr explicit Duration(Int128 attoseconds) : attoseconds_(attoseconds) {}
    Int128 attoseconds_ = 0;
};

// JSON form: [high signed 64 bits, low unsigned 64 bits] of the 128-bit attosecond count.
void to_json(nlohmann::json& json, const Duration& duration);
// Throws nlohmann::json::type_error unless the value is an array of exactly two integers of those kinds.
void from_json(const nlohmann::json& json, Duration& duration);

}  // namespace nimbrel
