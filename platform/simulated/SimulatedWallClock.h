#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/concurrency/Executor.h"
#include "core/time/WallClock.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The date and time of the simulated session: the machine's own until a scenario sets the clock, and
// from then the time it was set to, running on at the machine's pace. Create it on the executor's
// thread, before the clients that learn of clock changes, so that they read the new time; it may be read
// on any thread.
class SimulatedWallClock final : public WallClock {
public:
    SimulatedWallClock(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor,
                       std::shared_ptr<const WallClock> machineClock);

    WallInstant now() const override;

private:
    void follow(SimulatedSystem& system);

    std::shared_ptr<const WallClock> machineClock_;
    // How far the session's clock is ahead of the machine's, in seconds.
    std::atomic<double> offsetSeconds_{0};
    SimulatedStateObserver<std::uint64_t> clockChanges_;
};

}  // namespace nimbrel
