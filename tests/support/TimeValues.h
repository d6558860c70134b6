#pragma once

#include <cstdint>

#include "core/time/MonotonicInstant.h"

namespace nimbrel::testing_support {

inline Duration seconds(std::int64_t count) {
    return Duration::seconds(count);
}

// The instant that many seconds after the clock's origin.
inline MonotonicInstant at(std::int64_t count) {
    return MonotonicInstant::fromOrigin(Duration::seconds(count));
}

// The longest duration there is, and the instant that far after the origin.
inline const Duration largest = Duration::fromAttoseconds(static_cast<Int128>(~UInt128(0) >> 1));
inline const MonotonicInstant latest = MonotonicInstant::fromOrigin(largest);

}  // namespace nimbrel::testing_support
