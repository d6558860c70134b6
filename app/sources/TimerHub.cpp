/*
 * Translates the stored timer snapshot into event content and resets the timer's published state
 * when its source is switched off.
 */
#include "app/sources/TimerHub.h"

namespace nimbrel {

namespace {

TimerContent::Phase contentPhase(TimerSnapshot::Phase phase) {
    switch (phase) {
    case TimerSnapshot::Phase::running:
        return TimerContent::Phase::running;
    case TimerSnapshot::Phase::paused:
        return TimerContent::Phase::paused;
    case TimerSnapshot::Phase::finished:
        return TimerContent::Phase::finished;
    case TimerSnapshot::Phase::idle:
        break;
    }
    return TimerContent::Phase::cancelled;
}

}  // namespace

TimerContent TimerHub::currentContent() const {
    const TimerSnapshot& snapshot = snapshot_.value();
    return {.phase = contentPhase(snapshot.phase), .total = snapshot.total, .remaining = remaining_.value()};
}

void TimerHub::setSourceEnabled(bool enabled) {
    isSourceEnabled_.set(enabled);
    // Switching on leaves the snapshot and the time left alone; the source fills them in
    // afterwards if it has a stored timer to restore.
    if (!enabled) {
        snapshot_.set(TimerSnapshot::idle());
        remaining_.set(std::nullopt);
    }
}

}  // namespace nimbrel
