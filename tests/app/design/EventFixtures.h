#pragma once

#include <utility>
#include <vector>

#include "core/events/HUDEvent.h"

namespace nimbrel::testing {

// An event of `kind` carrying `content` and `actions`; the other fields do not matter to the design system.
inline HUDEvent makeEvent(HUDKind kind, HUDContent content, std::vector<HUDActionDescriptor> actions = {}) {
    return HUDEvent({.id = Uuid::random(),
                     .sourceID = SourceID::app(),
                     .kind = kind,
                     .semanticKey = "test.event",
                     .priority = HUDPriority::normal,
                     .content = std::move(content),
                     .actions = std::move(actions),
                     .createdAt = MonotonicInstant(),
                     .sensitivity = DataSensitivity::publicState});
}

}  // namespace nimbrel::testing
