#pragma once

#include <cstdint>

#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Task.h"
#include "core/time/Duration.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

// When the media card's feedback line says a command is slow: a command still in progress 0.45 s after
// it began, on the program's continuous clock, makes `slowActionVisible` true until the line sees it
// leave progress. The wait is restarted whenever the in-progress state flips and cancelled when the
// line goes; a cancelled wait writes nothing. Main thread only (the continuous clock wakes its sleepers
// there).
class MediaSlowActionDelay {
public:
    static constexpr Duration delay = Duration::milliseconds(450);

    // `clock` is the program's continuous clock; it outlives the waits.
    explicit MediaSlowActionDelay(TimeSource& clock) : clock_(clock) {}

    ObservableReader<bool> slowActionVisible() const { return ObservableReader(visible_); }

    // Starts over for the present in-progress state, cancelling the wait under way: out of progress the
    // line shows no slow command; in progress it does once the delay has passed.
    void start(bool inProgress);
    // Cancels the wait under way (the line has gone).
    void stop();

private:
    static Task revealAfterDelay(WeakReference<MediaSlowActionDelay> owner, TimeSource& clock,
                                 std::uint64_t generation);

    TimeSource& clock_;
    ObservableValue<bool> visible_{false};
    std::uint64_t generation_ = 0;
    TaskHandle wait_;
    LifetimeGuard<MediaSlowActionDelay> lifetime_{this, "MediaSlowActionDelay"};
};

}  // namespace nimbrel
