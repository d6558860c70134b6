#pragma once

#include <cstdint>
#include <optional>

#include <sys/types.h>

namespace nimbrel::ProcessStartTime {

// When processes began, in the clock ticks since the system's boot that the kernel counts their starts in
// (`sysconf(_SC_CLK_TCK)` of them a second, on the boot-time clock, suspend included).

// The tick in which the process began (the field "starttime" of /proc/<pid>/stat); nothing when it has
// gone or its record cannot be read.
std::optional<std::int64_t> of(pid_t processID);

// The tick that runs now.
std::int64_t now();

}  // namespace nimbrel::ProcessStartTime
