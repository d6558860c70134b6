#include "app/design/PeriodicTickSource.h"

#include "core/concurrency/ResumeOn.h"

namespace nimbrel {

std::shared_ptr<PeriodicTickSource> PeriodicTickSource::start(TimeSource& clock, Executor& main, Duration period,
                                                              std::function<void()> onTick) {
    auto source = std::make_shared<PeriodicTickSource>(Passkey(), std::move(onTick));
    source->ticks_ = spawn(tickLoop(source->lifetime_.weak(), clock, main, period));
    return source;
}

Task PeriodicTickSource::tickLoop(WeakReference<PeriodicTickSource> owner, TimeSource& clock, Executor& main,
                                  Duration period) {
    MonotonicInstant deadline = clock.now();
    for (;;) {
        deadline = deadline.saturatingAdd(period);
        co_await clock.sleepUntil(deadline);
        // The continuous clock wakes its sleepers on its own timer.
        co_await resumeOn(main);
        const PeriodicTickSource* const source = owner.get();
        if (!source) co_return;
        // The handler may end the ticks, and with them this source: it runs on a copy.
        const std::function<void()> onTick = source->onTick_;
        onTick();
    }
}

}  // namespace nimbrel
