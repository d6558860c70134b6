#pragma once

#include <optional>

#include "core/events/DismissReason.h"
#include "core/events/HUDEvent.h"
#include "core/events/Uuid.h"

namespace nimbrel {

// What the router tells the island: show an event now, update the shown event in place, or let an
// event go.
class RouterOutput {
public:
    enum class Kind { present, update, dismiss };

    // The event becomes the active event and is to be shown now.
    static RouterOutput present(HUDEvent event) { return RouterOutput(Kind::present, std::move(event)); }
    // The active event was replaced by a newer one of its semantic key; it carries the shown event's id.
    static RouterOutput update(HUDEvent event) { return RouterOutput(Kind::update, std::move(event)); }
    // The event with this id, active or only ever queued, leaves the router.
    static RouterOutput dismiss(Uuid id, DismissReason reason) { return RouterOutput(id, reason); }

    Kind kind() const { return kind_; }
    // The event of present and update.
    const std::optional<HUDEvent>& event() const { return event_; }
    // The id of the event concerned, for every case.
    const Uuid& eventID() const { return event_ ? event_->id() : dismissedID_; }
    // The reason of dismiss.
    const std::optional<DismissReason>& dismissReason() const { return reason_; }

    bool operator==(const RouterOutput&) const = default;

private:
    RouterOutput(Kind kind, HUDEvent event) : kind_(kind), event_(std::move(event)) {}
    RouterOutput(Uuid id, DismissReason reason) : kind_(Kind::dismiss), dismissedID_(id), reason_(reason) {}

    Kind kind_;
    std::optional<HUDEvent> event_;
    Uuid dismissedID_;
    std::optional<DismissReason> reason_;
};

}  // namespace nimbrel
