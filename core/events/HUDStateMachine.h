#pragma once

#include <optional>

#include "core/events/ExpansionSource.h"
#include "core/events/HUDInput.h"
#include "core/events/HUDMode.h"
#include "core/events/HUDTransition.h"
#include "core/events/Uuid.h"
#include "core/time/Duration.h"

namespace nimbrel {

// The island's modes as a plain value: each input yields the next mode and the effects its owner must
// run, or nothing when the input means nothing in the current mode. It runs no effect and reads no
// clock.
class HUDStateMachine {
public:
    explicit HUDStateMachine(Duration defaultPeekDuration) : defaultPeekDuration_(defaultPeekDuration) {}

    const HUDMode& mode() const { return mode_; }
    // Present only while expanded or pinned.
    const std::optional<ExpansionSource>& expansionSource() const { return expansionSource_; }
    // The event that was peeking when the island expanded; completed when the island collapses.
    const std::optional<Uuid>& carriedEventID() const { return carriedEventID_; }

    // The peek time of presentations that carry none.
    Duration defaultPeekDuration() const { return defaultPeekDuration_; }
    void setDefaultPeekDuration(Duration duration) { defaultPeekDuration_ = duration; }

    // Nothing, and no field changes, when the input is ignored in the current mode.
    std::optional<HUDTransition> apply(const HUDInput& input);

    bool operator==(const HUDStateMachine&) const = default;

private:
    std::optional<HUDTransition> presentEvent(const HUDInput& input);
    std::optional<HUDTransition> endPeek(const HUDInput& input, bool completes);
    std::optional<HUDTransition> expand(ExpansionSource source);
    std::optional<HUDTransition> deactivate();
    HUDTransition collapse(bool returnFocus);
    HUDTransition moveTo(HUDMode to, std::vector<HUDEffect> effects);

    HUDMode mode_ = HUDMode::hidden();
    std::optional<ExpansionSource> expansionSource_;
    std::optional<Uuid> carriedEventID_;
    Duration defaultPeekDuration_;
};

}  // namespace nimbrel
