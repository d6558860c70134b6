#pragma once

#include <optional>

#include "core/events/Uuid.h"
#include "core/time/Duration.h"

namespace nimbrel {

// A side effect that a state-machine transition asks its owner to carry out.
class HUDEffect {
public:
    enum class Kind { schedulePeekTimeout, completePresentation, cancelPeekTimeout, returnFocusToPreviousApp };

    // Start the peek timer that reports presentationTimedOut(id) after `duration`.
    static HUDEffect schedulePeekTimeout(Uuid id, Duration duration) {
        return HUDEffect(Kind::schedulePeekTimeout, id, duration);
    }
    // Tell the router that the presentation of this event ended.
    static HUDEffect completePresentation(Uuid id) { return HUDEffect(Kind::completePresentation, id, std::nullopt); }
    static HUDEffect cancelPeekTimeout() { return HUDEffect(Kind::cancelPeekTimeout); }
    static HUDEffect returnFocusToPreviousApp() { return HUDEffect(Kind::returnFocusToPreviousApp); }

    Kind kind() const { return kind_; }
    // The event id of schedulePeekTimeout and completePresentation.
    const std::optional<Uuid>& eventID() const { return eventID_; }
    // The timer length of schedulePeekTimeout.
    const std::optional<Duration>& duration() const { return duration_; }

    bool operator==(const HUDEffect&) const = default;

private:
    explicit HUDEffect(Kind kind) : kind_(kind) {}
    HUDEffect(Kind kind, Uuid id, std::optional<Duration> duration) : kind_(kind), eventID_(id), duration_(duration) {}

    Kind kind_;
    std::optional<Uuid> eventID_;
    std::optional<Duration> duration_;
};

}  // namespace nimbrel
