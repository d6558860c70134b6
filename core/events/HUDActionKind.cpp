/*
 * Reads, compares and hashes an action through its case and its variant payload. The accessors
 * decide by case, while equality and hashing look at the alternative held.
 */
#include "core/events/HUDActionKind.h"

#include "core/events/HashCombine.h"
#include "core/text/CanonicalText.h"

namespace nimbrel {
namespace {

// The case has to be checked by the caller, since mediaSeek and volumeSet both hold a double and
// the alternative alone cannot tell them apart. std::get throws if a matching case holds another
// type, which the factories rule out.
template <typename Value>
std::optional<Value> payloadIf(bool matches,
                               const std::variant<std::monostate, Duration, double, std::string>& payload) {
    if (!matches) {
        return std::nullopt;
    }
    return std::get<Value>(payload);
}

}  // namespace

std::optional<Duration> HUDActionKind::duration() const {
    return payloadIf<Duration>(case_ == Case::timerStart || case_ == Case::timerExtend, payload_);
}

std::optional<double> HUDActionKind::seconds() const {
    return payloadIf<double>(case_ == Case::mediaSeek, payload_);
}

std::optional<double> HUDActionKind::level() const {
    return payloadIf<double>(case_ == Case::volumeSet, payload_);
}

std::optional<std::string> HUDActionKind::urlString() const {
    return payloadIf<std::string>(case_ == Case::joinMeeting, payload_);
}

std::optional<std::string> HUDActionKind::taskID() const {
    return payloadIf<std::string>(case_ == Case::completeTask, payload_);
}

bool HUDActionKind::operator==(const HUDActionKind& other) const {
    if (case_ != other.case_) {
        return false;
    }
    if (const auto* text = std::get_if<std::string>(&payload_)) {
        // Equal cases hold the same alternative, so this std::get cannot fail.
        return canonicallyEqual(*text, std::get<std::string>(other.payload_));
    }
    // Durations compare by value; doubles numerically, so +0 equals -0 and NaN equals nothing.
    return payload_ == other.payload_;
}

std::size_t HUDActionKind::hash() const {
    std::size_t seed = std::hash<int>{}(static_cast<int>(case_));
    if (const auto* total = std::get_if<Duration>(&payload_)) {
        // The unsigned conversion makes the split into two 64-bit halves well defined for negative
        // durations too: -1 attosecond gives two halves with all bits set.
        const auto bits = static_cast<UInt128>(total->attoseconds());
        hashCombine(seed, std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(bits)));
        hashCombine(seed, std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(bits >> 64)));
    } else if (const auto* number = std::get_if<double>(&payload_)) {
        // +0 and -0 are equal, so they must hash alike.
        hashCombine(seed, std::hash<double>{}(*number == 0.0 ? 0.0 : *number));
    } else if (const auto* text = std::get_if<std::string>(&payload_)) {
        // Hashes text canonically to agree with operator==.
        hashCombine(seed, canonicalHash(*text));
    }
    return seed;
}

}  // namespace nimbrel
