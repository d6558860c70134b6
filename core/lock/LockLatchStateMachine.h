#pragma once

#include <optional>

namespace nimbrel {

// The cue the lock-screen widget plays when its latch turns.
enum class LockCue { lock, unlock };

// What one decision of the lock-screen widget asks its owner to do, in this order: change the card's
// content, then show or hide the card (a hidden card may keep its heartbeat polling), then play the cue.
struct LockWidgetEffects {
    enum class Content { keep, capture, clear };
    enum class Panel { unchanged, present, hide };

    Content content = Content::keep;
    Panel panel = Panel::unchanged;
    // With `hide`: the heartbeat goes on polling the session's lock state.
    bool keepHeartbeat = false;
    std::optional<LockCue> cue{};

    bool operator==(const LockWidgetEffects&) const = default;
};

// The lock-screen widget's lock state. Two sources are never merged: the latch, set by a lock signal
// and cleared only by the unlock signal, and the session's own report (locked, unlocked, or unknown),
// passed in afresh with every event; the report wins when it is known. A veto hides the card while the
// report is unknown after the session said it was not locked; every lock or unlock signal clears it.
// The latch, the content and the cues do not depend on whether the widget is enabled: only the card
// stays hidden. Plain value, no clock, no threads.
class LockLatchStateMachine {
public:
    using SystemLockState = std::optional<bool>;

    bool isLatched() const { return latched_; }
    bool isEnabled() const { return enabled_; }
    bool isVetoed() const { return vetoed_; }

    // A lock or unlock signal (or a lock found at start-up or when the session resigns while locked): a
    // change of the latch captures or clears the content, refreshes and plays its cue; a repeated lock
    // only refreshes; a repeated unlock does nothing.
    LockWidgetEffects lockStateChanged(bool locked, SystemLockState system);
    // A screen saver started or stopped, a screen-parameter change while latched, any re-check.
    LockWidgetEffects refresh(SystemLockState system);
    // The session became active or resigned: with the session locked, a resign is a lock and becoming
    // active refreshes a set latch; otherwise the card is vetoed and hidden.
    LockWidgetEffects sessionChanged(bool active, SystemLockState system);
    // The system or its screens woke: a set latch refreshes.
    LockWidgetEffects woke(SystemLockState system);
    // Every write, also of an equal value, refreshes.
    LockWidgetEffects setEnabled(bool enabled, SystemLockState system);
    // A tick of the heartbeat, which runs only while `wantsHeartbeat()`; nothing otherwise.
    LockWidgetEffects heartbeat(SystemLockState system);
    // Clears the latch and the veto without a cue.
    void stop();

    bool wantsHeartbeat() const { return enabled_ && latched_; }
    // Enabled and latched, and then the session's report when known, else not vetoed.
    bool shouldPresentCard(SystemLockState system) const;

private:
    LockWidgetEffects hideOrPresent(SystemLockState system);

    bool latched_ = false;
    bool vetoed_ = false;
    bool enabled_ = false;
};

}  // namespace nimbrel
