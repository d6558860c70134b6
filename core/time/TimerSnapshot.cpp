#include "core/time/TimerSnapshot.h"

#include <array>
#include <cstddef>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/json/UntrustedJSON.h"

namespace nimbrel {

namespace {

using nlohmann::json;

constexpr const char* phaseKey = "phase";
constexpr const char* totalKey = "total";
constexpr const char* monotonicDeadlineKey = "monotonicDeadline";
constexpr const char* wallDeadlineKey = "wallDeadline";
constexpr const char* remainingWhenPausedKey = "remainingWhenPaused";

constexpr std::array<std::pair<TimerSnapshot::Phase, std::string_view>, 4> phaseTexts{{
    {TimerSnapshot::Phase::idle, "idle"},
    {TimerSnapshot::Phase::running, "running"},
    {TimerSnapshot::Phase::paused, "paused"},
    {TimerSnapshot::Phase::finished, "finished"},
}};

// The timer file nests two levels deep; anything far deeper is refused before it is parsed.
constexpr std::size_t maximumNesting = 16;

std::string_view phaseText(TimerSnapshot::Phase phase) {
    for (const auto& [candidate, text] : phaseTexts) {
        if (candidate == phase) {
            return text;
        }
    }
    return {};
}

std::optional<TimerSnapshot::Phase> phaseFromText(std::string_view text) {
    for (const auto& [phase, candidate] : phaseTexts) {
        if (candidate == text) {
            return phase;
        }
    }
    return std::nullopt;
}

std::optional<Duration> durationFrom(const json& value) {
    try {
        return value.get<Duration>();
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

// An instant is stored as its duration since the clock's origin.
std::optional<MonotonicInstant> instantFrom(const json& value) {
    if (const auto sinceOrigin = durationFrom(value)) {
        return MonotonicInstant::fromOrigin(*sinceOrigin);
    }
    return std::nullopt;
}

// A key that may be left out: nothing inside when it is missing or null; nothing outside when its
// value has the wrong shape.
template <typename Value, typename Read>
std::optional<std::optional<Value>> optionalField(const json& object, const char* key, Read read) {
    const auto entry = object.find(key);
    if (entry == object.end() || entry->is_null()) {
        return std::optional<Value>();
    }
    auto value = read(*entry);
    if (!value) {
        return std::nullopt;
    }
    return std::optional<Value>(std::move(*value));
}

// A wall instant is stored as a number of seconds since the reference date.
std::optional<WallInstant> wallInstantFrom(const json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    return WallInstant::fromSecondsSinceReferenceDate(value.get<double>());
}

bool fromZeroTo(Duration value, Duration limit) {
    return Duration::zero() <= value && value <= limit;
}

// A total up to the longest timer, and a paused timer's time left up to its total: a restored running
// timer never counts down from more either.
bool withinRange(const TimerSnapshot& snapshot) {
    return fromZeroTo(snapshot.total, TimerSnapshot::longestTime) &&
           (!snapshot.remainingWhenPaused || fromZeroTo(*snapshot.remainingWhenPaused, snapshot.total));
}

}  // namespace

std::optional<std::string> TimerSnapshot::toJSON() const {
    json object{{phaseKey, phaseText(phase)}, {totalKey, total}};
    if (monotonicDeadline) {
        object[monotonicDeadlineKey] = monotonicDeadline->sinceOrigin();
    }
    if (wallDeadline) {
        const double seconds = wallDeadline->secondsSinceReferenceDate();
        if (!WallInstant::fromSecondsSinceReferenceDate(seconds)) {
            return std::nullopt;
        }
        object[wallDeadlineKey] = seconds;
    }
    if (remainingWhenPaused) {
        object[remainingWhenPausedKey] = *remainingWhenPaused;
    }
    return object.dump();
}

std::optional<TimerSnapshot> TimerSnapshot::fromJSON(std::string_view text) {
    const auto parsed = parseUntrustedJSON(text, maximumNesting);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    const json& object = *parsed;
    const auto phaseEntry = object.find(phaseKey);
    const auto totalEntry = object.find(totalKey);
    if (phaseEntry == object.end() || !phaseEntry->is_string() || totalEntry == object.end()) {
        return std::nullopt;
    }
    const auto phase = phaseFromText(phaseEntry->get_ref<const std::string&>());
    const auto total = durationFrom(*totalEntry);
    const auto monotonicDeadline = optionalField<MonotonicInstant>(object, monotonicDeadlineKey, instantFrom);
    const auto wallDeadline = optionalField<WallInstant>(object, wallDeadlineKey, wallInstantFrom);
    const auto remainingWhenPaused = optionalField<Duration>(object, remainingWhenPausedKey, durationFrom);
    if (!phase || !total || !monotonicDeadline || !wallDeadline || !remainingWhenPaused) {
        return std::nullopt;
    }
    TimerSnapshot snapshot{*phase, *total, *monotonicDeadline, *wallDeadline, *remainingWhenPaused};
    if (!withinRange(snapshot)) {
        return std::nullopt;
    }
    return snapshot;
}

}  // namespace nimbrel
