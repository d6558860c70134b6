#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace nimbrel::testing_support {

// Offsets from UTC through time, as (instant, offset) pairs: each holds from its instant to the next one's.
using OffsetChanges = std::vector<std::pair<std::int64_t, long>>;

// The C library's offsets of its local time under `tz` and `tzdir` (each unset where absent), sampled at `start`
// and every `step` seconds before `end`: the first sample and each that differs from the one before. Asked of a
// process of its own (the probe tests/core/time/probes/CLibraryZoneOffsets, NIMBREL_ZONE_OFFSETS_PROBE) whose
// environment holds them, which this process's never does. Empty where the probe fails.
inline OffsetChanges cLibraryOffsetChanges(const std::optional<std::string>& tz,
                                           const std::optional<std::string>& tzdir, std::int64_t start,
                                           std::int64_t end, std::int64_t step) {
    const ChildRun run =
        runChild(NIMBREL_ZONE_OFFSETS_PROBE,
                 {NIMBREL_ZONE_OFFSETS_PROBE, std::to_string(start), std::to_string(end), std::to_string(step)},
                 environmentWith({{"TZ", tz}, {"TZDIR", tzdir}}));
    if (!run.exitedWith(0)) return {};
    OffsetChanges changes;
    std::istringstream lines(run.output);
    for (std::pair<std::int64_t, long> change; lines >> change.first >> change.second;)
        changes.push_back(change);
    return changes;
}

// The offset `changes` give at `instant`; none before the first.
inline std::optional<long> offsetAt(const OffsetChanges& changes, std::int64_t instant) {
    std::optional<long> offset;
    for (const auto& [at, to] : changes) {
        if (at > instant) break;
        offset = to;
    }
    return offset;
}

}  // namespace nimbrel::testing_support
