/*
 * Runs the countdown: commands compute a new snapshot with the timer engine, and the hub holds the
 * current one, which later commands and ticks read back. Each accepted snapshot goes to the hub,
 * then to the persistence, and start, pause and resume also announce it as an event. While the
 * timer runs, a loop refreshes the time left and notices the finish, which goes to the finish
 * handler if there is one and otherwise to the stream. Commands do nothing until start() has
 * enabled the source.
 */
#include "app/sources/TimerSource.h"

#include <utility>

#include "app/shell/FinishedTimerEvent.h"
#include "core/time/TimerEngine.h"

namespace nimbrel {

namespace {

using TimerPhase = TimerSnapshot::Phase;

constexpr Duration startPeek = Duration::milliseconds(2500);
constexpr Duration pauseAndResumePeek = Duration::seconds(2);
constexpr Duration finishPeek = Duration::seconds(6);
constexpr Duration finishedWhileAwayPeek = Duration::seconds(4);
constexpr Duration timerStaleAfter = Duration::seconds(60);
constexpr Duration tickPeriod = Duration::seconds(1);

TimerContent finishedContent(const TimerSnapshot& snapshot) {
    return {.phase = TimerContent::Phase::finished, .total = snapshot.total};
}

}  // namespace

std::shared_ptr<TimerSource> TimerSource::create(TimeSource& clock, WallClock& wallClock,
                                                 std::shared_ptr<TimerPersistence> persistence,
                                                 Executor& mainExecutor) {
    return std::make_shared<TimerSource>(Passkey(), clock, wallClock, std::move(persistence), mainExecutor);
}

TimerSource::TimerSource(Passkey, TimeSource& clock, WallClock& wallClock,
                         std::shared_ptr<TimerPersistence> persistence, Executor& mainExecutor)
    : clock_(clock),
      wallClock_(wallClock),
      persistence_(std::move(persistence)),
      stream_(mainExecutor, streamCapacity) {}

void TimerSource::setOnFinishedEvent(FinishedEventHandler handler) {
    affinity_.check();
    onFinishedEvent_ = std::move(handler);
}

std::shared_ptr<SourceEventStream::Stream> TimerSource::events() {
    affinity_.check();
    // Has to be opened before start() for a finish that happened while the app was away to be
    // announced, because events without an open stream are dropped.
    return stream_.open();
}

SourceCapabilities TimerSource::capabilities() const {
    affinity_.check();
    return {.sourceID = id(), .state = enabled_ ? CapabilityState::active : CapabilityState::disabled};
}

void TimerSource::start() {
    affinity_.check();
    if (enabled_) {
        return;
    }
    ++completionRevision_;
    // Set before the restore, since a restored running timer starts the tick loop, and a tick ends
    // that loop at once when the source is not enabled.
    enabled_ = true;
    hub_.setSourceEnabled(true);
    restorePersistedState();
}

void TimerSource::stop() noexcept {
    affinity_.check();
    ++completionRevision_;
    // The persistence is left untouched, so a timer stopped this way is still stored and the next
    // start() can restore it. Going through applyTransition() with an idle snapshot would
    // overwrite it.
    enabled_ = false;
    tickTask_ = TaskHandle();
    stream_.close();
    hub_.setSourceEnabled(false);
}

// A timer that is already running or paused is replaced: its snapshot is overwritten and its loop,
// if any, gives way to the new one.
void TimerSource::startTimer(Duration total) {
    affinity_.check();
    if (!enabled_ || total <= Duration::zero() || total > TimerSnapshot::longestTime) {
        return;
    }
    accept(TimerEngine::start(total, clock_.now(), wallClock_.now()));
    startTicking();
    announce(startPeek);
}

void TimerSource::pauseTimer() {
    affinity_.check();
    if (!isStartedWith(TimerPhase::running)) {
        return;
    }
    accept(TimerEngine::pause(hub_.snapshot().value(), clock_.now()));
    // The time left stands still while paused, and accept() has already published it, so there is
    // nothing to tick for.
    tickTask_ = TaskHandle();
    announce(pauseAndResumePeek);
}

void TimerSource::resumeTimer() {
    affinity_.check();
    if (!isStartedWith(TimerPhase::paused)) {
        return;
    }
    accept(TimerEngine::resume(hub_.snapshot().value(), clock_.now(), wallClock_.now()));
    startTicking();
    announce(pauseAndResumePeek);
}

// Works in every phase and sends no event; the views learn of it from the hub.
void TimerSource::cancelTimer() {
    affinity_.check();
    if (!enabled_) {
        return;
    }
    accept(TimerEngine::cancel());
    tickTask_ = TaskHandle();
    // The idle snapshot just written does not survive: no file means no timer.
    persistence_->clear();
}

// Sends no event and leaves the loop alone, because each tick reads the snapshot from the hub
// again. The limit is compared by subtraction, so a huge amount cannot overflow a sum: with 10
// minutes of room left, 10 are accepted and 11 refused.
void TimerSource::extendTimer(Duration amount) {
    affinity_.check();
    const TimerSnapshot& snapshot = hub_.snapshot().value();
    // A longer total would make the file unreadable, and the timer lost at the next start.
    if (!(isStartedWith(TimerPhase::running) || isStartedWith(TimerPhase::paused)) || amount <= Duration::zero() ||
        amount > TimerSnapshot::longestTime - snapshot.total) {
        return;
    }
    accept(TimerEngine::extend(snapshot, amount, wallClock_.now()));
}

bool TimerSource::isStartedWith(TimerPhase phase) const {
    return enabled_ && hub_.snapshot().value().phase == phase;
}

// Any pending delivery of an earlier finish is obsolete from here on.
void TimerSource::accept(const TimerSnapshot& snapshot) {
    ++completionRevision_;
    applyTransition(snapshot);
}

void TimerSource::announce(Duration peekDuration) {
    // Reads the content back from the hub, so the new snapshot must have been accepted before.
    emit(hub_.currentContent(), HUDPriority::normal, peekDuration);
}

// A failed write changes nothing here (the persistence logs it once): the hub holds the right state and the
// next change writes again.
void TimerSource::applyTransition(const TimerSnapshot& snapshot) {
    // The snapshot goes first, because the time left is computed from the one in the hub.
    hub_.setSnapshot(snapshot);
    refreshRemaining();
    persistence_->save(snapshot);
}

void TimerSource::refreshRemaining() {
    hub_.setRemaining(TimerEngine::remaining(hub_.snapshot().value(), clock_.now()));
}

void TimerSource::startTicking() {
    // Replacing the handle ends the loop it held before, so no two loops tick for the same timer.
    tickTask_ = spawn(tickLoop(lifetime_.weak(), clock_));
}

// The first check comes at once, the next ones a second apart after each, so a finish is noticed
// within about a second of the deadline; a command or a stop while the loop sleeps ends it.
Task TimerSource::tickLoop(WeakReference<TimerSource> owner, TimeSource& clock) {
    for (;;) {
        {
            // Looked up again each round and released before the sleep, so a waiting loop does not
            // keep the source alive.
            const auto source = owner.get();
            if (!source || !source->tick()) {
                co_return;
            }
        }
        co_await clock.sleepFor(tickPeriod);
    }
}

// Returns whether the loop should go on: false once the timer has finished, or when it is no
// longer running.
bool TimerSource::tick() {
    if (!isStartedWith(TimerPhase::running)) {
        return false;
    }
    refreshRemaining();
    const TimerEngine::FireResult due = TimerEngine::fireIfDue(hub_.snapshot().value(), clock_.now());
    if (due.fired) {
        finish(due.snapshot);
    }
    return !due.fired;
}

// Does not go through accept(), so the completion revision stays the one set by the last command,
// and the event's key belongs to that run of the timer.
void TimerSource::finish(const TimerSnapshot& finished) {
    hub_.setSnapshot(finished);
    hub_.setRemaining(std::nullopt);
    persistence_->save(finished);
    HUDEvent event = makeEvent(finishedContent(finished), HUDPriority::high, finishPeek);
    // With a handler set, the stream does not get the event, so a finish is delivered one way and
    // not twice.
    if (onFinishedEvent_) {
        onFinishedEvent_(event);
    } else {
        stream_.yield(std::move(event));
    }
}

void TimerSource::restorePersistedState() {
    ++completionRevision_;
    const std::optional<TimerSnapshot> stored = persistence_->load();
    // The hub is already idle at this point, so there is nothing to write or announce.
    if (!stored || stored->phase == TimerPhase::idle) {
        return;
    }
    const TimerEngine::RestoreResult restored =
        TimerEngine::restoreAfterLaunch(*stored, clock_.now(), wallClock_.now());
    // The revision was raised above, so this skips accept(). A restored paused timer gets neither
    // an event nor a loop; it waits for a command.
    applyTransition(restored.snapshot);
    if (restored.firedWhileAway) {
        // An ordinary peek, never the finish handler: the moment it ran out has passed.
        emit(finishedContent(restored.snapshot), HUDPriority::normal, finishedWhileAwayPeek);
    } else if (restored.snapshot.phase == TimerPhase::running) {
        startTicking();
    }
}

void TimerSource::emit(const TimerContent& content, HUDPriority priority, Duration peekDuration) {
    // Losing the event without a listener is harmless to the state, which is in the hub before
    // this is called.
    if (stream_.isOpen()) {
        stream_.yield(makeEvent(content, priority, peekDuration));
    }
}

HUDEvent TimerSource::makeEvent(const TimerContent& content, HUDPriority priority, Duration peekDuration) const {
    // Finished events carry the completion revision in their key, while the other phases share one
    // key. If a start raises the revision to 5, that run finishes under 5, and the next start
    // moves on to 6, so two finishes are told apart.
    const bool finished = content.phase == TimerContent::Phase::finished;
    return HUDEvent({
        .id = Uuid::random(),
        .sourceID = SourceID::timer(),
        .kind = HUDKind::timer,
        .semanticKey = finished ? finishedTimerSemanticKey(completionRevision_) : countdownSemanticKey,
        .priority = priority,
        .content = content,
        .createdAt = clock_.now(),
        .peekDuration = peekDuration,
        .staleAfter = timerStaleAfter,
        .sensitivity = DataSensitivity::publicState,
    });
}

}  // namespace nimbrel
