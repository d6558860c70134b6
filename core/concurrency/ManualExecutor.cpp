/*
 * Queues work under a mutex and runs it on the caller's thread, oldest first; runUntilIdle() is
 * runOne() repeated until the queue is empty.
 */
#include "core/concurrency/ManualExecutor.h"

#include <utility>

namespace nimbrel {

void ManualExecutor::post(std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

bool ManualExecutor::runOne() {
    std::function<void()> work;
    {
        const std::lock_guard lock(mutex_);
        if (pending_.empty()) {
            return false;
        }
        // Taken off the queue before it runs, so pendingCount() called from inside the work does
        // not count it.
        work = std::move(pending_.front());
        pending_.pop_front();
    }
    // Unlocked, so that the work may post more work.
    work();
    return true;
}

std::size_t ManualExecutor::runUntilIdle() {
    std::size_t ran = 0;
    while (runOne()) {
        ++ran;
    }
    return ran;
}

std::size_t ManualExecutor::pendingCount() const {
    const std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace nimbrel
