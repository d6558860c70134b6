#pragma once

#include <optional>

#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/events/TimerContent.h"
#include "core/time/Duration.h"
#include "core/time/TimerSnapshot.h"

namespace nimbrel {

class TimerSource;

// The countdown timer as the views see it: its snapshot, the time left and whether its source is on.
// Only the timer source writes it; a write of the stored value notifies nobody, so while a timer runs
// the views hear of a change about once a second. Main thread only.
class TimerHub {
public:
    TimerHub() = default;
    TimerHub(const TimerHub&) = delete;
    TimerHub& operator=(const TimerHub&) = delete;

    ObservableReader<TimerSnapshot> snapshot() const { return ObservableReader(snapshot_); }
    // The time left, refreshed by the source; absent unless the timer runs or is paused.
    ObservableReader<std::optional<Duration>> remaining() const { return ObservableReader(remaining_); }
    ObservableReader<bool> isSourceEnabled() const { return ObservableReader(isSourceEnabled_); }

    // The timer as event content: an idle timer reads as cancelled.
    TimerContent currentContent() const;

private:
    friend class TimerSource;

    void setSnapshot(TimerSnapshot snapshot) { snapshot_.set(std::move(snapshot)); }
    void setRemaining(std::optional<Duration> remaining) { remaining_.set(remaining); }
    // A source that stops leaves the hub idle.
    void setSourceEnabled(bool enabled);

    ObservableValue<TimerSnapshot> snapshot_{TimerSnapshot::idle()};
    ObservableValue<std::optional<Duration>> remaining_;
    ObservableValue<bool> isSourceEnabled_{false};
};

}  // namespace nimbrel
