#pragma once

#include <functional>

#include "core/concurrency/Subscription.h"

namespace nimbrel {

// The computer's wake from sleep, the one signal of it that every part of the program follows (the
// power source reads the power afresh, the workspace events tell it, the volume source binds its
// output again). Its observers are called on the main thread; create and use it there.
class SleepWakeClient {
public:
    virtual ~SleepWakeClient() = default;

    // Calls `observer` after each wake while the subscription lives.
    [[nodiscard]] virtual Subscription observeWakes(std::function<void()> observer) = 0;

protected:
    SleepWakeClient() = default;
    SleepWakeClient(const SleepWakeClient&) = default;
    SleepWakeClient& operator=(const SleepWakeClient&) = default;
};

}  // namespace nimbrel
