#pragma once

#include <functional>

namespace nimbrel {

// Runs posted work later, one piece at a time, in the order it was posted. The application runs its
// main loop behind this interface; tests use ManualExecutor.
class Executor {
public:
    virtual ~Executor() = default;

    // May be called from any thread, also from work that is running on this executor. Never runs the
    // work inside the call.
    virtual void post(std::function<void()> work) = 0;
};

}  // namespace nimbrel
