/*
 * Decides how the island's mode changes for each input. The switch in apply either ignores an
 * input or hands it to a helper, and every accepted input ends in moveTo, which stores the new
 * mode and returns the effects for the owner to run. The expansion source and the carried event
 * live beside the mode: expand sets them, collapse and deactivate clear them, and the exit inputs
 * consult the source to see whether they may close the island.
 */
#include "core/events/HUDStateMachine.h"

namespace nimbrel {

namespace {

using Kind = HUDMode::Kind;

}  // namespace

std::optional<HUDTransition> HUDStateMachine::apply(const HUDInput& input) {
    switch (input.kind()) {
    case HUDInput::Kind::eventPresented:
        return presentEvent(input);
    case HUDInput::Kind::presentationTimedOut:
        return endPeek(input, true);
    case HUDInput::Kind::eventDismissedExternally:
        return endPeek(input, false);
    case HUDInput::Kind::activate:
        if (mode_.kind() != Kind::hidden) {
            return std::nullopt;
        }
        return moveTo(HUDMode::compact(), {});
    case HUDInput::Kind::deactivate:
        return deactivate();
    case HUDInput::Kind::hoverEntered:
        return expand(ExpansionSource::hover);
    case HUDInput::Kind::clickActivated:
        return expand(ExpansionSource::click);
    case HUDInput::Kind::dragEntered:
        return expand(ExpansionSource::drag);
    case HUDInput::Kind::hotkeyToggled:
        // The hotkey closes an open island whatever opened it, pinned or not, and then asks for
        // focus to go back.
        if (mode_.isOpen()) {
            return collapse(true);
        }
        return expand(ExpansionSource::hotkey);
    case HUDInput::Kind::hoverExited:
        // Leaving with the pointer closes only what hovering opened. A pinned island has another
        // kind and so stays open.
        if (mode_.kind() != Kind::expanded || expansionSource_ != ExpansionSource::hover) {
            return std::nullopt;
        }
        return collapse(false);
    case HUDInput::Kind::dragExited:
        if (mode_.kind() != Kind::expanded || expansionSource_ != ExpansionSource::drag) {
            return std::nullopt;
        }
        return collapse(false);
    case HUDInput::Kind::dropCompleted:
        if (mode_.kind() != Kind::expanded || expansionSource_ != ExpansionSource::drag) {
            return std::nullopt;
        }
        // After a drop the expansion counts as opened by hover, so a following dragExited is
        // ignored and hoverExited closes the island. The transition runs from expanded to expanded
        // without effects.
        expansionSource_ = ExpansionSource::hover;
        return moveTo(HUDMode::expanded(), {});
    case HUDInput::Kind::escapePressed:
        // Escape counts as finishing the event, so it both stops the timer and completes the
        // presentation, unlike an outside dismissal.
        if (mode_.kind() == Kind::peek) {
            const Uuid peeking = *mode_.peekEventID();
            return moveTo(HUDMode::compact(),
                          {HUDEffect::cancelPeekTimeout(), HUDEffect::completePresentation(peeking)});
        }
        if (mode_.isOpen()) {
            return collapse(true);
        }
        return std::nullopt;
    case HUDInput::Kind::pinToggled:
        // Pinning and unpinning leave the source and the carried event alone: an island opened by
        // hover, pinned and then unpinned closes on hoverExited again.
        if (mode_.kind() == Kind::expanded) {
            return moveTo(HUDMode::pinned(), {});
        }
        if (mode_.kind() == Kind::pinned) {
            return moveTo(HUDMode::expanded(), {});
        }
        return std::nullopt;
    case HUDInput::Kind::collapseRequested:
        if (!mode_.isOpen()) {
            return std::nullopt;
        }
        // Focus goes back only when the hotkey opened the island; hover, click and drag expansions
        // collapse without that effect.
        return collapse(expansionSource_ == ExpansionSource::hotkey);
    }
    return std::nullopt;
}

std::optional<HUDTransition> HUDStateMachine::presentEvent(const HUDInput& input) {
    // An eventPresented input must carry an event id, since it is dereferenced unchecked.
    const Uuid id = *input.eventID();
    const HUDEffect schedule = HUDEffect::schedulePeekTimeout(id, input.peekDuration().value_or(defaultPeekDuration_));
    switch (mode_.kind()) {
    case Kind::compact:
        return moveTo(HUDMode::peek(id), {schedule});
    case Kind::peek:
        // The replaced event's timer is cancelled before the new one is scheduled, and the
        // replaced event gets no completion effect. Presenting the same id again restarts its
        // timer.
        return moveTo(HUDMode::peek(id), {HUDEffect::cancelPeekTimeout(), schedule});
    case Kind::hidden:
    case Kind::expanded:
    case Kind::pinned:
        break;
    }
    return std::nullopt;
}

// A time-out completes the peek; an outside dismissal only stops its timer. Both are honoured only for
// the event that is peeking now, so a late timer of an earlier event changes nothing.
std::optional<HUDTransition> HUDStateMachine::endPeek(const HUDInput& input, bool completes) {
    // Outside a peek the left side is empty, so an input that carries an id never matches there.
    if (mode_.peekEventID() != input.eventID()) {
        return std::nullopt;
    }
    const Uuid id = *input.eventID();
    return moveTo(HUDMode::compact(),
                  {completes ? HUDEffect::completePresentation(id) : HUDEffect::cancelPeekTimeout()});
}

// From a peek the timer stops and the peeking event is carried until the island collapses.
std::optional<HUDTransition> HUDStateMachine::expand(ExpansionSource source) {
    std::vector<HUDEffect> effects;
    if (mode_.kind() == Kind::peek) {
        // The id must be saved before moveTo replaces the mode that holds it.
        carriedEventID_ = mode_.peekEventID();
        effects.push_back(HUDEffect::cancelPeekTimeout());
    } else if (mode_.kind() == Kind::compact) {
        carriedEventID_.reset();
    } else {
        return std::nullopt;
    }
    expansionSource_ = source;
    return moveTo(HUDMode::expanded(), std::move(effects));
}

// Never completes a presentation: it only stops the peek timer.
std::optional<HUDTransition> HUDStateMachine::deactivate() {
    if (mode_.kind() == Kind::hidden) {
        return std::nullopt;
    }
    expansionSource_.reset();
    carriedEventID_.reset();
    return moveTo(HUDMode::hidden(), {HUDEffect::cancelPeekTimeout()});
}

// Callers check that the island is open. Completion of the carried event precedes the return of
// focus in the effects, and both fields are cleared only after they have been read.
HUDTransition HUDStateMachine::collapse(bool returnFocus) {
    std::vector<HUDEffect> effects;
    if (carriedEventID_) {
        effects.push_back(HUDEffect::completePresentation(*carriedEventID_));
    }
    if (returnFocus) {
        effects.push_back(HUDEffect::returnFocusToPreviousApp());
    }
    expansionSource_.reset();
    carriedEventID_.reset();
    return moveTo(HUDMode::compact(), std::move(effects));
}

HUDTransition HUDStateMachine::moveTo(HUDMode to, std::vector<HUDEffect> effects) {
    // The old mode is copied into the transition before it is overwritten.
    HUDTransition transition{mode_, to, std::move(effects)};
    mode_ = to;
    return transition;
}

}  // namespace nimbrel
