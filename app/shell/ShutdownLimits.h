#pragma once

#include <chrono>

namespace nimbrel::ShutdownLimits {

// How long a copy's end may take once it quits: the work its shutdown left runs for at most
// `leftWork`; then the end waits for the file writes asked before it while they go on being made, each
// within `eachWrite` (a slow disk makes one in a few seconds; one that takes longer is a disk that does
// not answer), all of them within `lastWrites`, and the process ends.
inline constexpr std::chrono::seconds leftWork{5};
inline constexpr std::chrono::seconds eachWrite{15};
inline constexpr std::chrono::seconds lastWrites{30};

// How long a newer copy waits for the older ones it asked to quit: their whole end, with room for the
// teardown around its waits, so that the newer copy reads no file that an older one still writes.
inline constexpr std::chrono::seconds handOver = leftWork + lastWrites + std::chrono::seconds{2};

}  // namespace nimbrel::ShutdownLimits
