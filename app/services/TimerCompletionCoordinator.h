#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDEvent.h"
#include "core/settings/SystemIntegrationSettings.h"

namespace nimbrel {

// Tells the user that the countdown ran out, where the settings say: as a system notification or as
// a peek on the island, falling back to the island when the notification cannot be posted. A delivery
// ends without effect as soon as it is no longer current: a newer completion arrived, the caller's own
// test answers false (the timer was restarted, the source stopped), or the coordinator was stopped.
// Every check is made afresh after each wait, and the posters receive a check of their own.
//
// Main thread only; deliveries run on the main executor and hold the coordinator weakly.
class TimerCompletionCoordinator final {
    class Passkey {
        friend class TimerCompletionCoordinator;
        explicit Passkey() = default;
    };

public:
    using Check = std::function<bool()>;

    // Where the coordinator reads the settings and hands the finished timer on. Each is read or called
    // on the main thread when a delivery needs it.
    struct Routes {
        std::function<TimerAlertDestination()> destination;
        // Whether the system notification plays the default sound.
        std::function<bool()> playsSound;
        // Posts the system notification while `stillWanted` answers true, then calls `done` with
        // whether it was posted; false sends the timer to the island instead.
        std::function<void(bool playsSound, Check stillWanted, std::function<void(bool posted)> done)> systemPoster;
        // Hands the event to the island while `stillWanted` answers true.
        std::function<void(const HUDEvent& event, Check stillWanted)> islandPoster;
    };

    // Deliveries run on `mainExecutor`, which outlives the coordinator.
    static std::shared_ptr<TimerCompletionCoordinator> create(Executor& mainExecutor, Routes routes);
    TimerCompletionCoordinator(Passkey, Executor& mainExecutor, Routes routes);
    TimerCompletionCoordinator(const TimerCompletionCoordinator&) = delete;
    TimerCompletionCoordinator& operator=(const TimerCompletionCoordinator&) = delete;

    // Takes a finished timer event (others are ignored) and a test that answers whether it is still the
    // timer's latest completion. Returns at once; the delivery follows on the main executor and makes
    // any earlier one obsolete.
    void offer(const HUDEvent& event, Check isCurrent);
    // Ends all delivery for good: later offers are ignored, a pending delivery posts nothing more.
    void stop();

    // Grows with every accepted offer and with stop().
    std::uint64_t revision() const { return revision_; }

private:
    void deliver(std::uint64_t delivery, const HUDEvent& event, const Check& isCurrent);
    void fallBackToIsland(bool posted, std::uint64_t delivery, const HUDEvent& event, const Check& isCurrent);
    void postIsland(const HUDEvent& event, TimerAlertDestination expected, std::uint64_t delivery,
                    const Check& isCurrent);
    bool stillCurrent(std::uint64_t delivery, const Check& isCurrent) const;
    // `stillCurrent` and `also`, as a check that holds the coordinator weakly.
    Check checkWhileCurrent(std::uint64_t delivery, Check isCurrent,
                            std::function<bool(const TimerCompletionCoordinator&)> also) const;

    Executor& mainExecutor_;
    Routes routes_;
    std::uint64_t revision_ = 0;
    bool stopped_ = false;
    ThreadAffinity affinity_{"TimerCompletionCoordinator"};
    LifetimeGuard<TimerCompletionCoordinator> lifetime_{this, "TimerCompletionCoordinator"};
};

}  // namespace nimbrel
