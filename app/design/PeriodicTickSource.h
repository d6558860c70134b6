#pragma once

#include <functional>
#include <memory>

#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Task.h"
#include "core/time/Duration.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

// Calls its handler on the main executor every `period` on a clock, counted from its creation (a late
// tick does not move the later ones). The ticks end when the source is destroyed. Main thread only.
class PeriodicTickSource {
    class Passkey {
        friend class PeriodicTickSource;
        explicit Passkey() = default;
    };

public:
    // `clock` and `main` outlive the source.
    static std::shared_ptr<PeriodicTickSource> start(TimeSource& clock, Executor& main, Duration period,
                                                     std::function<void()> onTick);
    PeriodicTickSource(Passkey, std::function<void()> onTick) : onTick_(std::move(onTick)) {}

private:
    static Task tickLoop(WeakReference<PeriodicTickSource> owner, TimeSource& clock, Executor& main, Duration period);

    std::function<void()> onTick_;
    TaskHandle ticks_;
    LifetimeGuard<PeriodicTickSource> lifetime_{this, "PeriodicTickSource"};
};

}  // namespace nimbrel
