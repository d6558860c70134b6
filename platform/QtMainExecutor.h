#pragma once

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

    // How much posted work, of every executor of this kind, has neither run nor been dropped: the
    // program's last turns of the event loop after its shutdown go on until this is 0.
    static std::size_t queuedWork();

private:
    QObject context_;
};

}  // namespace nimbrel
