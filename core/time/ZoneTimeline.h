#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/time/PosixZoneRule.h"
#include "core/time/ZoneTransition.h"

namespace nimbrel {

// A zone's offsets through time as the C library counts them from a zone file or a rule: `initial` before the
// first transition, each transition's from its instant on, and the rule's from the last transition on (or
// throughout, where there is no transition), where there is a rule.
struct ZoneTimeline {
    // The rule's changes are written out up to the end of this year; the offset they leave then holds on.
    static constexpr int lastYearOfChanges = 2099;
    // A rule alone is written out from the start of this year; before it, the offset it gives there holds.
    static constexpr int firstYearOfRule = 1900;

    ZoneOffset initial;
    std::vector<ZoneTransition> transitions;
    std::optional<PosixZoneRule> rule;

    // The same offsets with the rule's changes written out as transitions, up to the end of
    // `lastYearOfChanges`, and no rule; each transition changes the offset.
    ZoneTimeline expanded() const;
    // The rule the zone follows after its last transition: its rule, else standard time at the last offset.
    PosixZoneRule lastRule() const;
};

}  // namespace nimbrel
