#pragma once

#include <functional>

#include "core/concurrency/Subscription.h"
#include "platform/PowerReading.h"

namespace nimbrel {

// The power sources and the power-saving mode (the wake from sleep is the SleepWakeClient's). Its
// observers are called on the main thread; create and use it there.
class PowerClient {
public:
    virtual ~PowerClient() = default;

    // The state of this moment, as far as the client knows it. Never fails: without power information
    // the computer reads as one without a battery, on external power.
    virtual PowerReading read() const = 0;
    // (Re)installs the notifications of power changes; false when the system refuses them, and then
    // no change is told until a later call succeeds.
    virtual bool installChangeNotifications() = 0;
    // Called after the power state may have changed.
    [[nodiscard]] virtual Subscription addChangeObserver(std::function<void()> observer) = 0;
};

}  // namespace nimbrel
