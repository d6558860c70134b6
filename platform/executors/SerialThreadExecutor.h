#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "core/concurrency/Executor.h"

namespace nimbrel {

// An executor with a thread of its own that runs posted work one piece at a time, in posting order:
// the serial executor of work that may block (a script waiting for a slow application, a write to a
// slow disk). The thread starts with the first work posted, so that an executor never used costs no
// thread; it then stays for the executor's life, or, made with `ThreadLife::endedWhenIdle`, ends each
// time the queue runs dry and starts again with the next work, so that an idle executor holds no
// thread (for work that keeps nothing on its thread). Destroying it runs the work already posted to
// its end, then joins the thread; wait for it and destroy it on another thread than its own.
class SerialThreadExecutor final : public Executor {
public:
    enum class ThreadLife { keptOnceStarted, endedWhenIdle };
    // Where posted work stands in the executor's order: the first work posted is 1, each next one more.
    using Position = std::uint64_t;
    using Clock = std::chrono::steady_clock;
    using Deadline = Clock::time_point;

    explicit SerialThreadExecutor(ThreadLife life = ThreadLife::keptOnceStarted);
    SerialThreadExecutor(const SerialThreadExecutor&) = delete;
    SerialThreadExecutor& operator=(const SerialThreadExecutor&) = delete;
    ~SerialThreadExecutor() override;

    void post(std::function<void()> work) override;
    // Posts the work and tells where it stands.
    Position postAt(std::function<void()> work);
    // The position of the work posted last; 0 before any.
    Position lastPosted() const;

    // Block until the work at `position`, and all before it, has run: the wait is for a mark in the
    // order, so work posted while it waits does not hold it. The work at 0 has always run.
    void waitUntilRun(Position position);
    // False when `deadline` came first.
    bool waitUntilRun(Position position, Deadline deadline);
    // Waits while the work runs on: false once no work ended for `stall` (one that hangs), or at `deadline`.
    bool waitUntilRun(Position position, Clock::duration stall, Deadline deadline);

private:
    void run();
    // With the lock held: starts a thread when none runs.
    void startThreadIfNeeded();

    const ThreadLife life_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ran_;
    std::deque<std::function<void()>> queue_;
    Position posted_ = 0;
    Position run_ = 0;
    // A thread runs the queue (it may be finishing its last work).
    bool threadRunning_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace nimbrel
