#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/events/HUDEvent.h"

namespace nimbrel::testing_support {

// The id of the event a test numbers `number`.
inline Uuid eventID(std::uint8_t number) {
    return Uuid(Uuid::Bytes{number});
}

// The one way tests make events: every field of an event with a plain default, so that a test names
// only what it cares about, e.g. `EventBuilder{.kind = HUDKind::timer, .content = ...}.build()`.
struct EventBuilder {
    Uuid id = eventID(1);
    SourceID sourceID = SourceID::volume();
    HUDKind kind = HUDKind::volume;
    std::string semanticKey = "volume.default";
    HUDPriority priority = HUDPriority::normal;
    HUDContent content = VolumeContent{.level = 0.5, .isMuted = false, .deviceName = "Speakers"};
    std::vector<HUDActionDescriptor> actions{};
    MonotonicInstant createdAt = MonotonicInstant::fromOrigin(Duration::seconds(10));
    std::optional<Duration> peekDuration{};
    std::optional<Duration> staleAfter{};
    DataSensitivity sensitivity = DataSensitivity::publicState;

    // An application message numbered `number`: the number is its id, its key is its own and its text
    // says "message <number>".
    static EventBuilder message(std::uint8_t number) {
        const std::string digits = std::to_string(number);
        return {.id = eventID(number),
                .sourceID = SourceID::app(),
                .kind = HUDKind::appMessage,
                .semanticKey = "message." + digits,
                .content = MessageContent{"message " + digits}};
    }

    HUDEvent build() const {
        return HUDEvent({.id = id,
                         .sourceID = sourceID,
                         .kind = kind,
                         .semanticKey = semanticKey,
                         .priority = priority,
                         .content = content,
                         .actions = actions,
                         .createdAt = createdAt,
                         .peekDuration = peekDuration,
                         .staleAfter = staleAfter,
                         .sensitivity = sensitivity});
    }
};

}  // namespace nimbrel::testing_support
