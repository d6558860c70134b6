#include "platform/QtMainExecutor.h"

#include <atomic>
#include <memory>
#include <utility>

#include <QMetaObject>

namespace nimbrel {
namespace {

std::atomic<std::size_t> queued{0};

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
}

std::size_t QtMainExecutor::queuedWork() {
    return queued.load();
}

}  // namespace nimbrel
