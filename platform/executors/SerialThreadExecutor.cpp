/*
 * Runs queued work on one thread and lets callers wait for a place in its order. Two counters
 * under the mutex carry this: `posted_` numbers the work as it is queued, and `run_` goes up as
 * each piece ends, so the work at position n has run once `run_` is at least n. Posting wakes the
 * thread through `wake_`, and finished work wakes the waiters through `ran_`.
 */
#include "platform/executors/SerialThreadExecutor.h"

#include <algorithm>

namespace nimbrel {

SerialThreadExecutor::SerialThreadExecutor(ThreadLife life) : life_(life) {}

SerialThreadExecutor::~SerialThreadExecutor() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // Joined with the lock released, since the thread needs it to take the work still queued. A
    // thread that was not started is not joinable.
    if (thread_.joinable()) thread_.join();
}

void SerialThreadExecutor::post(std::function<void()> work) {
    postAt(std::move(work));
}

SerialThreadExecutor::Position SerialThreadExecutor::postAt(std::function<void()> work) {
    Position position = 0;
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        // Numbered under the same lock as the push, so that the number matches the place in the
        // queue even when several threads post.
        position = ++posted_;
        startThreadIfNeeded();
    }
    wake_.notify_one();
    return position;
}

SerialThreadExecutor::Position SerialThreadExecutor::lastPosted() const {
    const std::lock_guard lock(mutex_);
    return posted_;
}

void SerialThreadExecutor::waitUntilRun(Position position) {
    std::unique_lock lock(mutex_);
    ran_.wait(lock, [&] { return run_ >= position; });
}

bool SerialThreadExecutor::waitUntilRun(Position position, Deadline deadline) {
    std::unique_lock lock(mutex_);
    return ran_.wait_until(lock, deadline, [&] { return run_ >= position; });
}

bool SerialThreadExecutor::waitUntilRun(Position position, Clock::duration stall, Deadline deadline) {
    std::unique_lock lock(mutex_);
    while (run_ < position) {
        const Position before = run_;
        // The stall limit is counted anew whenever `run_` moves. With a stall of 2 s and a
        // deadline 10 s away, work ending every second keeps the wait going up to the deadline,
        // while one piece that takes 3 s ends it after 2 s.
        if (!ran_.wait_until(lock, std::min(deadline, Clock::now() + stall), [&] { return run_ != before; })) {
            return false;
        }
    }
    return true;
}

void SerialThreadExecutor::startThreadIfNeeded() {
    if (threadRunning_) return;
    // A thread that ended when the queue ran dry touches nothing of the executor once it said so: the
    // join only collects it.
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread([this] { run(); });
    threadRunning_ = true;
}

void SerialThreadExecutor::run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            if (life_ == ThreadLife::keptOnceStarted) {
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            }
            // Empty here means stopping for a kept thread, or simply no work left for one that
            // ends when idle. The flag is cleared under the lock that saw the queue empty, so a
            // later post starts a new thread and its work is not stranded.
            if (queue_.empty()) {
                threadRunning_ = false;
                return;
            }
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        // Run without the lock, so that the work may itself post more.
        work();
        // The work's captures go before a waiter is told that it ran.
        work = nullptr;
        {
            const std::lock_guard lock(mutex_);
            ++run_;
        }
        ran_.notify_all();
    }
}

}  // namespace nimbrel
