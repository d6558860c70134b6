#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "core/concurrency/Executor.h"

namespace nimbrel {

// An executor that runs its work only when told to: the stand-in for the main loop in tests. Work may
// be posted from any thread; it runs on the thread that calls runOne() or runUntilIdle().
// Work still pending when the executor is destroyed is dropped unrun.
class ManualExecutor final : public Executor {
public:
    void post(std::function<void()> work) override;

    // Runs the oldest pending work. False when there was none.
    bool runOne();
    // Runs work until none is pending, including work posted meanwhile. Returns how much ran.
    std::size_t runUntilIdle();
    std::size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
};

}  // namespace nimbrel
