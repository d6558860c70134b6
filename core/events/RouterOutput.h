#pragma once

#include <optional>

#include "core/events/DismissReason.h"
#include "core/events/HUDEvent.h"
#include "core/events/Uuid.h"

namespace nimbrel {

// What the router tells the island: show an event now, update the shown event in place, let an
// event go, or start again from the router's state.
class RouterOutput {
public:
    enum class Kind { present, update, dismiss, resync };

    // The event becomes the active event and is to be shown now.
    static RouterOutput present(HUDEvent event) { return RouterOutput(Kind::present, std::move(event)); }
    // The active event was replaced by a newer one of its semantic key; it carries the shown event's id.
    static RouterOutput update(HUDEvent event) { return RouterOutput(Kind::update, std::move(event)); }
    // The event with this id, active or only ever queued, leaves the router.
    static RouterOutput dismiss(Uuid id, DismissReason reason) { return RouterOutput(id, reason); }
    // Stands in for outputs the reader fell too far behind to be given: forget what was told before;
    // the router's active event is this one, or there is none.
    static RouterOutput resync(std::optional<HUDEvent> active) { return RouterOutput(Kind::resync, std::move(active)); }

    Kind kind() const { return kind_; }
    // The event of present and update; the router's active event, if any, for resync.
    const std::optional<HUDEvent>& event() const { return event_; }
    // The id of the event concerned, for every case but a resync without an event.
    const Uuid& eventID() const { return event_ ? event_->id() : dismissedID_; }
    // The reason of dismiss.
    const std::optional<DismissReason>& dismissReason() const { return reason_; }

    bool operator==(const RouterOutput&) const = default;

private:
    RouterOutput(Kind kind, std::optional<HUDEvent> event) : kind_(kind), event_(std::move(event)) {}
    RouterOutput(Uuid id, DismissReason reason) : kind_(Kind::dismiss), dismissedID_(id), reason_(reason) {}

    Kind kind_;
    std::optional<HUDEvent> event_;
    Uuid dismissedID_;
    std::optional<DismissReason> reason_;
};

}  // namespace nimbrel
