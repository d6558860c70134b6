#pragma once

#include <cstdint>

namespace nimbrel {

// The countdown timer as the composition root's checks read it; the timer source's component provides
// it. Main thread only.
class TimerSourceReader {
public:
    virtual ~TimerSourceReader() = default;

    // The timer hub reports its source started.
    virtual bool isSourceEnabled() const = 0;
    // The timer hub's snapshot is in phase finished.
    virtual bool isFinished() const = 0;
    // The timer hub's snapshot is in phase running or paused.
    virtual bool isCounting() const = 0;
    // Grows with every accepted command, start, stop and restore of the source; the key of a finished
    // event ends with the value it had then.
    virtual std::uint64_t completionRevision() const = 0;
};

}  // namespace nimbrel
