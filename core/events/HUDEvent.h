#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/events/DataSensitivity.h"
#include "core/events/HUDActionDescriptor.h"
#include "core/events/HUDContent.h"
#include "core/events/HUDKind.h"
#include "core/events/HUDPriority.h"
#include "core/events/RequiredField.h"
#include "core/events/SourceID.h"
#include "core/events/Uuid.h"
#include "core/time/Duration.h"
#include "core/time/MonotonicInstant.h"

namespace nimbrel {

// Everything the island can show travels as one event: a plain value, fixed at construction. A
// changed event is a new value.
class HUDEvent {
public:
    // The fields of a new event, named with designated initialisers in this order. Every field must be
    // named except the three whose absence means something: no actions, no peek duration of its own, and
    // no staleness limit.
    struct Fields {
        RequiredField<Uuid> id;
        RequiredField<SourceID> sourceID;
        RequiredField<HUDKind> kind;
        RequiredField<std::string> semanticKey;
        RequiredField<HUDPriority> priority;
        RequiredField<HUDContent> content;
        std::vector<HUDActionDescriptor> actions{};
        RequiredField<MonotonicInstant> createdAt;
        std::optional<Duration> peekDuration{};
        std::optional<Duration> staleAfter{};
        RequiredField<DataSensitivity> sensitivity;
    };

    // Stores every field as given; nothing is validated or normalised.
    explicit HUDEvent(Fields fields);

    // Identity; views key lists and animations by it.
    const Uuid& id() const { return id_; }
    const SourceID& sourceID() const { return sourceID_; }
    HUDKind kind() const { return kind_; }
    // The coalescing key, dotted lower-case text such as "volume.default": a newer event with the
    // same key replaces an older one, and all events of one key share one cooldown anchor.
    const std::string& semanticKey() const { return semanticKey_; }
    HUDPriority priority() const { return priority_; }
    const HUDContent& content() const { return content_; }
    // The buttons offered with the event, in display order.
    const std::vector<HUDActionDescriptor>& actions() const { return actions_; }
    // The instant on the monotonic clock at which the builder made the event.
    MonotonicInstant createdAt() const { return createdAt_; }
    // How long the builder wants a peek of the event to stay on screen.
    const std::optional<Duration>& peekDuration() const { return peekDuration_; }
    // The longest the event may wait in a queue; absent means it never goes stale.
    const std::optional<Duration>& staleAfter() const { return staleAfter_; }
    DataSensitivity sensitivity() const { return sensitivity_; }

    // A copy in which only the id is replaced.
    HUDEvent replacingID(const Uuid& id) const;

    // All eleven fields equal: texts canonically, actions pairwise in order, optionals absent on both
    // sides or present and equal.
    bool operator==(const HUDEvent& other) const;

private:
    Uuid id_;
    SourceID sourceID_;
    HUDKind kind_;
    std::string semanticKey_;
    HUDPriority priority_;
    HUDContent content_;
    std::vector<HUDActionDescriptor> actions_;
    MonotonicInstant createdAt_;
    std::optional<Duration> peekDuration_;
    std::optional<Duration> staleAfter_;
    DataSensitivity sensitivity_;
};

}  // namespace nimbrel
