/*
 * Turns lock signals, session changes, wakes and heartbeat ticks into effects for the card's
 * owner. The paths that re-check the card go through refresh, which updates the veto from a known
 * report before hideOrPresent decides between showing and hiding. Only a change of the latch adds
 * a content change and a cue.
 */
#include "core/lock/LockLatchStateMachine.h"

namespace nimbrel {

LockWidgetEffects LockLatchStateMachine::lockStateChanged(bool locked, SystemLockState system) {
    // Cleared before refresh, so an old veto cannot hide the card while the report is unknown; a
    // report of unlocked sets it again.
    vetoed_ = false;
    if (locked == latched_) {
        return locked ? refresh(system) : LockWidgetEffects{};
    }
    latched_ = locked;
    LockWidgetEffects effects = refresh(system);
    effects.content = locked ? LockWidgetEffects::Content::capture : LockWidgetEffects::Content::clear;
    effects.cue = locked ? LockCue::lock : LockCue::unlock;
    return effects;
}

LockWidgetEffects LockLatchStateMachine::refresh(SystemLockState system) {
    // An unknown report leaves the veto as it was, so the last known answer goes on deciding.
    if (system) vetoed_ = !*system;
    return hideOrPresent(system);
}

LockWidgetEffects LockLatchStateMachine::sessionChanged(bool active, SystemLockState system) {
    // An unknown report does not equal true, so it takes the veto path below just as an unlocked
    // one does.
    if (system == true) {
        if (!active) return lockStateChanged(true, system);
        return latched_ ? refresh(system) : LockWidgetEffects{};
    }
    vetoed_ = true;
    // With the widget enabled and latched, polling goes on behind the hidden card, so a later
    // report of locked can present it again.
    return {.panel = LockWidgetEffects::Panel::hide, .keepHeartbeat = wantsHeartbeat()};
}

LockWidgetEffects LockLatchStateMachine::woke(SystemLockState system) {
    return latched_ ? refresh(system) : LockWidgetEffects{};
}

LockWidgetEffects LockLatchStateMachine::setEnabled(bool enabled, SystemLockState system) {
    enabled_ = enabled;
    return refresh(system);
}

LockWidgetEffects LockLatchStateMachine::heartbeat(SystemLockState system) {
    if (!wantsHeartbeat()) return {};
    return refresh(system);
}

void LockLatchStateMachine::stop() {
    latched_ = false;
    vetoed_ = false;
}

bool LockLatchStateMachine::shouldPresentCard(SystemLockState system) const {
    if (!wantsHeartbeat()) return false;
    return system ? *system : !vetoed_;
}

LockWidgetEffects LockLatchStateMachine::hideOrPresent(SystemLockState system) {
    if (shouldPresentCard(system)) return {.panel = LockWidgetEffects::Panel::present};
    return {.panel = LockWidgetEffects::Panel::hide, .keepHeartbeat = wantsHeartbeat()};
}

}  // namespace nimbrel
