#include "app/design/PeriodicTickSource.h"

#include "core/concurrency/ResumeOn.h"

namespace nimbrel {

std::shared_ptr<PeriodicTickSource> PeriodicTickSource::start(TimeSource& clock, Executor& main, Duration period,
                                                              std::function<void()> onTick) {
    auto source = std::make_shared<PeriodicTickSource>(Passkey(), std::move(onTick));
    source->ticks_ = spawn(tickLoop(source, clock, main, period));
    return source;
}

Task PeriodicTickSource::tickLoop(std::weak_ptr<PeriodicTickSource> owner, TimeSource& clock, Executor& main,
                                  Duration period) {
    MonotonicInstant deadline = clock.now();
    for (;;) {
        deadline = deadline.saturatingAdd(period);
        co_await clock.sleepUntil(deadline);
        // The continuous clock wakes its sleepers on its own timer.
        co_await resumeOn(main);
        const auto source = owner.lock();
        if (!source) co_return;
        source->onTick_();
    }
}

}  // namespace nimbrel
