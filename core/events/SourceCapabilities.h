#pragma once

#include <optional>
#include <string>

#include "core/events/CapabilityState.h"
#include "core/events/SourceID.h"

namespace nimbrel {

// A content source's readiness report.
struct SourceCapabilities {
    SourceID sourceID;
    CapabilityState state = CapabilityState::disabled;
    // A short explanation for the settings pages and the diagnostics report, e.g. "access denied".
    std::optional<std::string> detail{};

    // All three fields; texts compare canonically and an absent detail equals only an absent one.
    bool operator==(const SourceCapabilities& other) const;
};

}  // namespace nimbrel
