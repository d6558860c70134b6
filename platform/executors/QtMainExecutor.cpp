#include "platform/executors/QtMainExecutor.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>

namespace nimbrel {
namespace {

std::atomic<std::size_t> queued{0};

// Counts the posts, so that a wait for work from another thread wakes when it arrives.
struct Posts {
    std::mutex mutex;
    std::condition_variable arrived;
    std::uint64_t count = 0;
};

Posts& posts() {
    static Posts instance;
    return instance;
}

// Counts one piece of posted work for as long as it is queued: until it has run or has been dropped.
struct QueuedWork {
    QueuedWork() { ++queued; }
    ~QueuedWork() { --queued; }
    QueuedWork(const QueuedWork&) = delete;
    QueuedWork& operator=(const QueuedWork&) = delete;
};

}  // namespace

void QtMainExecutor::post(std::function<void()> work) {
    // Queued calls to one receiver are delivered in the order they were posted, from any thread.
    QMetaObject::invokeMethod(
        &context_,
        [work = std::move(work), count = std::make_shared<QueuedWork>()]() mutable {
            const auto finished = std::move(count);
            work();
        },
        Qt::QueuedConnection);
    Posts& arrived = posts();
    {
        const std::lock_guard lock(arrived.mutex);
        ++arrived.count;
    }
    arrived.arrived.notify_all();
}

std::size_t QtMainExecutor::queuedWork() {
    return queued.load();
}

bool QtMainExecutor::runQueuedWork(std::chrono::steady_clock::time_point deadline) {
    Posts& arrived = posts();
    for (;;) {
        std::uint64_t seen = 0;
        {
            const std::lock_guard lock(arrived.mutex);
            seen = arrived.count;
        }
        QCoreApplication::sendPostedEvents();
        if (queued.load() == 0) return true;
        // What is left is counted but not yet posted: on its way from another thread.
        std::unique_lock lock(arrived.mutex);
        if (!arrived.arrived.wait_until(lock, deadline, [&] { return arrived.count != seen; })) return false;
    }
}

}  // namespace nimbrel
