/*
 * Packs every input to the state machine into one value: a kind, plus an event id and a peek time
 * where the kind has them. Callers build inputs through the named factories, and the receiver
 * reads kind() first and then the optional fields that belong to it.
 */
#pragma once

#include <optional>

#include "core/events/Uuid.h"
#include "core/time/Duration.h"

namespace nimbrel {

// One input to the island's state machine: presentations and time-outs from the runtime, pointer,
// click, key, pin and drag input from the interface.
class HUDInput {
public:
    // Only the first three kinds concern a particular event and carry its id; the others leave
    // both optionals empty.
    enum class Kind {
        eventPresented,
        presentationTimedOut,
        eventDismissedExternally,
        activate,
        deactivate,
        hoverEntered,
        hoverExited,
        clickActivated,
        hotkeyToggled,
        escapePressed,
        pinToggled,
        collapseRequested,
        dragEntered,
        dragExited,
        dropCompleted,
    };

    // An absent peek time is kept as absent, so the receiver can tell "none requested" from a
    // requested time of zero.
    static HUDInput eventPresented(Uuid id, std::optional<Duration> peekDuration) {
        return HUDInput(Kind::eventPresented, id, peekDuration);
    }
    // Carries the id so that the receiver can tell a time-out for an earlier event from one for
    // the event now shown.
    static HUDInput presentationTimedOut(Uuid id) { return HUDInput(Kind::presentationTimedOut, id, std::nullopt); }
    static HUDInput eventDismissedExternally(Uuid id) {
        return HUDInput(Kind::eventDismissedExternally, id, std::nullopt);
    }
    static HUDInput activate() { return HUDInput(Kind::activate); }
    static HUDInput deactivate() { return HUDInput(Kind::deactivate); }
    static HUDInput hoverEntered() { return HUDInput(Kind::hoverEntered); }
    static HUDInput hoverExited() { return HUDInput(Kind::hoverExited); }
    static HUDInput clickActivated() { return HUDInput(Kind::clickActivated); }
    static HUDInput hotkeyToggled() { return HUDInput(Kind::hotkeyToggled); }
    static HUDInput escapePressed() { return HUDInput(Kind::escapePressed); }
    static HUDInput pinToggled() { return HUDInput(Kind::pinToggled); }
    static HUDInput collapseRequested() { return HUDInput(Kind::collapseRequested); }
    static HUDInput dragEntered() { return HUDInput(Kind::dragEntered); }
    static HUDInput dragExited() { return HUDInput(Kind::dragExited); }
    static HUDInput dropCompleted() { return HUDInput(Kind::dropCompleted); }

    Kind kind() const { return kind_; }
    // The event id of eventPresented, presentationTimedOut and eventDismissedExternally.
    const std::optional<Uuid>& eventID() const { return eventID_; }
    // The requested peek time of eventPresented, when one was given.
    const std::optional<Duration>& peekDuration() const { return peekDuration_; }

    // Compares kind, id and peek time together: two eventPresented inputs for the same id differ
    // if only one has a peek time.
    bool operator==(const HUDInput&) const = default;

private:
    // For kinds without data; both optionals start out empty.
    explicit HUDInput(Kind kind) : kind_(kind) {}
    // The id is a plain Uuid here, so an input built this way always has one, while the peek time
    // may still be absent.
    HUDInput(Kind kind, Uuid id, std::optional<Duration> peekDuration)
        : kind_(kind), eventID_(id), peekDuration_(peekDuration) {}

    Kind kind_;
    std::optional<Uuid> eventID_;
    std::optional<Duration> peekDuration_;
};

}  // namespace nimbrel
