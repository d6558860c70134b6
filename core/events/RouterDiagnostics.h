#pragma once

#include <cstdint>

namespace nimbrel {

// The router's counters, read for the diagnostics report. They only grow; nothing resets them.
struct RouterDiagnostics {
    std::int64_t submitted = 0;               // every submission
    std::int64_t presented = 0;               // every present output, repeats included
    std::int64_t coalesced = 0;               // submissions merged into the active or a queued event
    std::int64_t enqueued = 0;                // submissions put into the queue
    std::int64_t droppedCooldown = 0;         // submissions refused while their key cools down
    std::int64_t droppedOverflow = 0;         // queued events pushed out of a full queue
    std::int64_t droppedStale = 0;            // queued events that went stale
    std::int64_t droppedSuppressed = 0;       // refused or removed by the policy
    std::int64_t reconciledModeMismatch = 0;  // presentations handed back by the island

    bool operator==(const RouterDiagnostics&) const = default;
};

}  // namespace nimbrel
