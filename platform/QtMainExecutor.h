#pragma once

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

private:
    QObject context_;
};

}  // namespace nimbrel
