/*
 * Feeds a queue, guarded by one mutex, to a single lazily started thread. One condition variable
 * wakes that thread for work or for stopping, the other tells waiters that the queue is empty and
 * nothing runs.
 */
#include "platform/SerialThreadExecutor.h"

namespace nimbrel {

SerialThreadExecutor::SerialThreadExecutor() = default;

SerialThreadExecutor::~SerialThreadExecutor() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void SerialThreadExecutor::post(std::function<void()> work) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void SerialThreadExecutor::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !running_; });
}

void SerialThreadExecutor::run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // An empty queue here means stopping_ is set; while work remains, it is run first,
            // even during destruction.
            if (queue_.empty()) {
                return;
            }
            work = std::move(queue_.front());
            queue_.pop_front();
            // Set under the same lock as the pop, so a waiter cannot take the emptied queue for
            // idle while this piece runs.
            running_ = true;
        }
        work();
        // The work's captures go before a waiter is told that it ran.
        work = nullptr;
        {
            const std::lock_guard lock(mutex_);
            running_ = false;
        }
        idle_.notify_all();
    }
}

}  // namespace nimbrel
