#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/shell/TimerPersistence.h"
#include "app/sources/TimerHub.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Task.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDPriority.h"
#include "core/events/HUDSource.h"
#include "core/time/TimeSource.h"
#include "core/time/WallClock.h"

namespace nimbrel {

// The island's one countdown timer, as a content source. It applies the user's commands to the
// timer's snapshot through TimerEngine, keeps TimerHub current for the views, writes "timer.json"
// after every change, checks once a second while the timer runs whether it has run out, and emits
// timer events into its stream. A finish goes to the finished-event handler, when one is installed,
// instead of the stream. Starting the source restores the timer from the file, so a countdown survives
// a relaunch and the source being switched off and on; one that ran out meanwhile is announced then.
//
// Main thread only. Its tick task sleeps on the injected clock and holds the source weakly; no task
// runs unless a timer runs.
class TimerSource final : public HUDSource {
    class Passkey {
        friend class TimerSource;
        explicit Passkey() = default;
    };

public:
    using FinishedEventHandler = std::function<void(const HUDEvent& event)>;

    // Undelivered events the stream keeps.
    static constexpr std::size_t streamCapacity = 8;

    // `clock` and `wallClock` measure the countdown, the stream's consumer runs on `mainExecutor`; all
    // three outlive the source.
    static std::shared_ptr<TimerSource> create(TimeSource& clock, WallClock& wallClock,
                                               std::shared_ptr<TimerPersistence> persistence, Executor& mainExecutor);
    TimerSource(Passkey, TimeSource& clock, WallClock& wallClock, std::shared_ptr<TimerPersistence> persistence,
                Executor& mainExecutor);

    const TimerHub& hub() const { return hub_; }
    // Grows with every accepted command, every start and stop of the source and every restore; a
    // finish leaves it as it is. The key of a finished event ends with its value.
    std::uint64_t completionRevision() const { return completionRevision_; }
    // Receives each timer that runs out while the source runs, in place of the stream.
    void setOnFinishedEvent(FinishedEventHandler handler);

    // --- HUDSource ---------------------------------------------------------------------------------------
    const SourceID& id() const override { return SourceID::timer(); }
    std::shared_ptr<SourceEventStream::Stream> events() override;
    SourceCapabilities capabilities() const override;
    // Restores the timer from the file. Never fails.
    void start() override;
    // Leaves the hub idle and the file as it is.
    void stop() noexcept override;

    // --- Commands: each does nothing unless the source is started and the command applies ------------------
    // A total greater than zero and at most TimerSnapshot::longestTime replaces any timer.
    void startTimer(Duration total);
    void pauseTimer();
    void resumeTimer();
    // Any phase, idle included: the timer becomes idle and its file is removed.
    void cancelTimer();
    // A running or paused timer, by an amount greater than zero that keeps the total within
    // TimerSnapshot::longestTime.
    void extendTimer(Duration amount);

private:
    bool isStartedWith(TimerSnapshot::Phase phase) const;
    // An accepted command: a new completion revision, then the transition.
    void accept(const TimerSnapshot& snapshot);
    // The timer's state after a command, at normal priority.
    void announce(Duration peekDuration);
    void applyTransition(const TimerSnapshot& snapshot);
    void refreshRemaining();
    void startTicking();
    // One check of the tick loop; false when the loop ends.
    bool tick();
    void finish(const TimerSnapshot& finished);
    void restorePersistedState();
    void emit(const TimerContent& content, HUDPriority priority, Duration peekDuration);
    HUDEvent makeEvent(const TimerContent& content, HUDPriority priority, Duration peekDuration) const;

    static Task tickLoop(WeakReference<TimerSource> owner, TimeSource& clock);

    TimeSource& clock_;
    WallClock& wallClock_;
    std::shared_ptr<TimerPersistence> persistence_;
    TimerHub hub_;
    FinishedEventHandler onFinishedEvent_;
    std::uint64_t completionRevision_ = 0;
    SourceEventStream stream_;
    TaskHandle tickTask_;
    bool enabled_ = false;
    ThreadAffinity affinity_{"TimerSource"};
    LifetimeGuard<TimerSource> lifetime_{this, "TimerSource"};
};

}  // namespace nimbrel
