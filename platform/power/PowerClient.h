#pragma once

#include <functional>

#include "core/concurrency/Subscription.h"
#include "platform/power/PowerReading.h"

namespace nimbrel {

// What a reading the observers are told of is: a change, or a baseline (the first reading of a service that
// has just appeared, come back or been read afresh), which is no change of the computer's power.
enum class PowerReadingKind { change, baseline };

// The power sources and the power-saving mode (the wake from sleep is the SleepWakeClient's). Its
// observers are called on the main thread; create and use it there.
class PowerClient {
public:
    virtual ~PowerClient() = default;

    // The state of this moment, as far as the client knows it. Never fails: without power information
    // the computer reads as one without a battery, on external power.
    virtual PowerReading read() const = 0;
    // Whether the system's power service answers: while it does not, the reading is no knowledge of the
    // computer's power but the one without a battery that stands for it.
    virtual bool isAvailable() const = 0;
    // (Re)installs the notifications of power changes; false when the system refuses them, and then
    // no change is told until a later call succeeds. A client that reads the system afresh without
    // waiting tells that reading as a baseline when it comes.
    virtual bool installChangeNotifications() = 0;
    // Called after the power state may have changed, with what the new reading is.
    [[nodiscard]] virtual Subscription addChangeObserver(std::function<void(PowerReadingKind)> observer) = 0;
};

}  // namespace nimbrel
