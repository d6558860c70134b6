#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include <QObject>

#include "core/concurrency/Executor.h"

namespace nimbrel {

// Runs posted work on the Qt event loop of the thread that created the executor (the main thread in
// the application), one piece per event, in the order posted. Work still queued when the executor is
// destroyed is dropped unrun.
class QtMainExecutor final : public Executor {
public:
    QtMainExecutor() = default;
    QtMainExecutor(const QtMainExecutor&) = delete;
    QtMainExecutor& operator=(const QtMainExecutor&) = delete;

    void post(std::function<void()> work) override;

    // How much posted work, of every executor of this kind, has neither run nor been dropped.
    static std::size_t queuedWork();
    // Runs the posted work on the calling thread's loop, and the work it posts in turn, until none is
    // queued or `deadline` passes: the program's last turns after its shutdown. Work on its way from
    // another thread is waited for, not polled for; no other event (a timer, a socket) is handled. True
    // when none is left.
    static bool runQueuedWork(std::chrono::steady_clock::time_point deadline);

private:
    QObject context_;
};

}  // namespace nimbrel
