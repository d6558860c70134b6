#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "core/concurrency/Executor.h"

namespace nimbrel {

// An executor with a thread of its own that runs posted work one piece at a time, in posting order:
// the serial executor of work that may block (a script waiting for a slow application). The thread
// starts with the first work posted, so that an executor never used costs no thread. `waitUntilIdle`
// blocks until the work posted before it has run. Destroying it runs the work already posted to its
// end, then joins the thread; wait for it and destroy it on another thread than its own.
class SerialThreadExecutor final : public Executor {
public:
    SerialThreadExecutor();
    SerialThreadExecutor(const SerialThreadExecutor&) = delete;
    SerialThreadExecutor& operator=(const SerialThreadExecutor&) = delete;
    ~SerialThreadExecutor() override;

    void post(std::function<void()> work) override;
    void waitUntilIdle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace nimbrel
