#pragma once

#include <utility>
#include <vector>

#include "core/events/HUDEvent.h"

namespace nimbrel::testing {

// An event of `kind` carrying `content` and `actions`; the other fields do not matter to the design system.
inline HUDEvent makeEvent(HUDKind kind, HUDContent content, std::vector<HUDActionDescriptor> actions = {}) {
    return HUDEvent(Uuid::random(), SourceID::app(), kind, "test.event", HUDPriority::normal, std::move(content),
                    std::move(actions), MonotonicInstant(), std::nullopt, std::nullopt, DataSensitivity::publicState);
}

}  // namespace nimbrel::testing
