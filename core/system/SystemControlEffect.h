#pragma once

#include <cstdint>
#include <variant>

namespace nimbrel {

// What a read carries so that its result lands only while nothing newer happened: the started period,
// the read itself and the write current when it began.
struct SystemControlReadToken {
    std::uint64_t lifecycle = 0;
    std::uint64_t refresh = 0;
    std::uint64_t operation = 0;
    // The operation's failure stays shown when the read lands.
    bool preserveOperationFailure = false;

    bool operator==(const SystemControlReadToken&) const = default;
};

// What a write carries: the started period and the write itself.
struct SystemControlWriteToken {
    std::uint64_t lifecycle = 0;
    std::uint64_t operation = 0;

    bool operator==(const SystemControlWriteToken&) const = default;
};

// The effects a control's state machine hands its owner, to be run in order.
namespace SystemControlEffects {

struct StopMonitoring {
    bool operator==(const StopMonitoring&) const = default;
};
// Drop the read an event started, if it is still to come.
struct CancelEventRead {
    bool operator==(const CancelEventRead&) const = default;
};
struct CancelWrite {
    bool operator==(const CancelWrite&) const = default;
};
// Replace the read an event started by a new one, run soon on the main thread with this period.
struct ScheduleEventRead {
    std::uint64_t lifecycle = 0;
    bool operator==(const ScheduleEventRead&) const = default;
};
// Read the control off the main thread; or, at the start, after a failed start or an invalidation, start
// the backend's monitoring (again), off the main thread too, and take its first reading.
struct Read {
    SystemControlReadToken token;
    bool restartMonitoring = false;
    bool operator==(const Read&) const = default;
};
template <typename Request>
struct Write {
    SystemControlWriteToken token;
    Request request;
    bool operator==(const Write&) const = default;
};

}  // namespace SystemControlEffects

template <typename Request>
using SystemControlEffect = std::variant<SystemControlEffects::StopMonitoring, SystemControlEffects::CancelEventRead,
                                         SystemControlEffects::CancelWrite, SystemControlEffects::ScheduleEventRead,
                                         SystemControlEffects::Read, SystemControlEffects::Write<Request>>;

}  // namespace nimbrel
