#pragma once

#include <functional>

#include "core/concurrency/Subscription.h"

namespace nimbrel {

// Changes of the wall clock that a waiting task on the monotonic clock cannot see: the system time set
// by hand or by time synchronisation, and the local time zone. Observers are called on the main
// thread; create and use it there.
class SystemClockClient {
public:
    virtual ~SystemClockClient() = default;

    [[nodiscard]] virtual Subscription observeClockChanges(std::function<void()> observer) = 0;
    [[nodiscard]] virtual Subscription observeTimeZoneChanges(std::function<void()> observer) = 0;

protected:
    SystemClockClient() = default;
    SystemClockClient(const SystemClockClient&) = default;
    SystemClockClient& operator=(const SystemClockClient&) = default;
};

}  // namespace nimbrel
