/*
 * Measures time on the boot clock and suspends coroutines until a deadline on it. A sleep becomes
 * a wait object that parks the caller, asks the scheduler for a wake and listens for cancellation;
 * whichever comes first marks the shared state as ended under its mutex and resumes a parked
 * caller outside it. Finishing the wait then tells whether it was cancelled. Instants handed out
 * by the source count from its origin, while waits hold readings of the clock itself.
 */
#include "core/time/ContinuousTimeSource.h"

#include <cerrno>
#include <ctime>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

namespace nimbrel {

namespace {

// One wait on the continuous source. The wake and the cancellation race to end it; the first one wins.
// The state is shared with the scheduled wake, which may arrive after the wait is gone.
class ContinuousWait final : public SleepWait {
public:
    ContinuousWait(std::shared_ptr<WakeScheduler> scheduler, MonotonicInstant instant)
        : scheduler_(std::move(scheduler)), instant_(instant) {}

    bool park(std::coroutine_handle<> caller, std::stop_token token) override {
        state_->caller = caller;
        // May run at once when the task is already cancelled: the wait then ends below.
        onCancel_.emplace(std::move(token), Cancel{state_.get()});
        // Taken only after the callback is registered, because a callback that runs at once locks
        // this same mutex. Held until `parked` is set, so a wake or cancellation on another thread
        // cannot slip in between.
        const std::lock_guard lock(state_->mutex);
        if (state_->ended) {
            return false;
        }
        if (ContinuousTimeSource::readClock() >= instant_) {
            state_->ended = true;
            return false;
        }
        state_->wake = scheduler_->schedule(instant_, [state = std::weak_ptr(state_)] {
            if (const auto locked = state.lock()) {
                wake(*locked);
            }
        });
        state_->parked = true;
        return true;
    }

    bool finish() override {
        // Destroying the callback waits for one still running on another thread, so `cancelled`
        // can be read without the mutex.
        onCancel_.reset();
        return state_->cancelled;
    }

private:
    struct State {
        std::mutex mutex;
        std::coroutine_handle<> caller;
        bool parked = false;
        bool ended = false;
        bool cancelled = false;
        WakeToken wake;
    };

    struct Cancel {
        // Not owning: `onCancel_` is declared after `state_` and so is destroyed before it.
        State* state;
        void operator()() const { cancel(*state); }
    };

    static void wake(State& state) {
        {
            const std::lock_guard lock(state.mutex);
            if (state.ended) {
                return;
            }
            state.ended = true;
        }
        state.caller.resume();
    }

    static void cancel(State& state) {
        WakeToken scheduled;
        bool parked = false;
        {
            const std::lock_guard lock(state.mutex);
            if (state.ended) {
                return;
            }
            state.ended = true;
            state.cancelled = true;
            parked = state.parked;
            scheduled = std::move(state.wake);
        }
        scheduled.cancel();
        // Not parked means `park` is still running and will find `ended` set; resuming the caller
        // here as well would run it twice.
        if (parked) {
            state.caller.resume();
        }
    }

    const std::shared_ptr<WakeScheduler> scheduler_;
    // The deadline as a reading of the continuous clock.
    const MonotonicInstant instant_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::optional<std::stop_callback<Cancel>> onCancel_;
};

}  // namespace

ContinuousTimeSource::ContinuousTimeSource(std::shared_ptr<WakeScheduler> scheduler)
    : origin_(readClock()), scheduler_(std::move(scheduler)) {}

MonotonicInstant ContinuousTimeSource::readClock() {
    timespec reading{};
    if (clock_gettime(CLOCK_BOOTTIME, &reading) != 0) {
        throw std::system_error(errno, std::generic_category(), "reading the continuous clock");
    }
    return MonotonicInstant::fromOrigin(Duration::seconds(reading.tv_sec) + Duration::nanoseconds(reading.tv_nsec));
}

MonotonicInstant ContinuousTimeSource::now() const {
    return MonotonicInstant::fromOrigin(readClock() - origin_);
}

Sleep ContinuousTimeSource::sleepUntil(MonotonicInstant deadline) {
    // With an origin reading of 100 s, a deadline of 5 s becomes 105 s on the boot clock.
    return Sleep(std::make_unique<ContinuousWait>(scheduler_, origin_.saturatingAdd(deadline.sinceOrigin())));
}

}  // namespace nimbrel
