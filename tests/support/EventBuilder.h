#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/events/HUDEvent.h"

namespace nimbrel::testing_support {

// Every field of an event with a plain default, so that a test names only what it cares about.
struct SampleEvent {
    Uuid id = Uuid(Uuid::Bytes{1});
    SourceID sourceID = SourceID::volume();
    HUDKind kind = HUDKind::volume;
    std::string semanticKey = "volume.default";
    HUDPriority priority = HUDPriority::normal;
    HUDContent content = VolumeContent{.level = 0.5, .isMuted = false, .deviceName = "Speakers"};
    std::vector<HUDActionDescriptor> actions;
    MonotonicInstant createdAt = MonotonicInstant::fromOrigin(Duration::seconds(10));
    std::optional<Duration> peekDuration;
    std::optional<Duration> staleAfter;
    DataSensitivity sensitivity = DataSensitivity::publicState;

    HUDEvent make() const {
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
