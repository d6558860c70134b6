#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "core/time/TimeSource.h"

namespace nimbrel {

// A time source whose time moves only when advance() is called: for driving time-dependent code by
// hand. Time starts at zero. Safe to share between threads; its lock is never held while a waiting
// task is resumed, so a resumed task may use the source again at once. Must outlive its parked waits.
class ManualTimeSource final : public TimeSource {
public:
    ManualTimeSource() = default;
    ManualTimeSource(const ManualTimeSource&) = delete;
    ManualTimeSource& operator=(const ManualTimeSource&) = delete;

    MonotonicInstant now() const override;
    // A deadline already reached returns at once without parking.
    Sleep sleepUntil(MonotonicInstant deadline) override;

    // Moves time by delta (backwards when negative) and then resumes, on the calling thread, every
    // parked wait whose deadline is reached: earliest deadline first, equal deadlines in parking order.
    void advance(Duration delta);
    std::size_t pendingSleeperCount() const;

private:
    class Wait;
    struct Sleeper {
        std::uint64_t id;
        MonotonicInstant deadline;
        Wait* wait;
    };

    std::uint64_t takeID();
    // Parks the wait unless it is cancelled or due; false when it is not parked.
    bool parkOrFinish(std::uint64_t id, MonotonicInstant deadline, Wait& wait);
    void cancel(std::uint64_t id);

    mutable std::mutex lock_;
    MonotonicInstant current_;
    std::uint64_t nextID_ = 0;
    std::vector<Sleeper> sleepers_;
    std::unordered_set<std::uint64_t> cancelledIDs_;
};

}  // namespace nimbrel
