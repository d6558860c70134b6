#pragma once

#include <vector>

#include "core/events/SourceCapabilities.h"

namespace nimbrel {

// The readiness of every registered content source, for the diagnostics report and the sources
// settings page; the source coordinator's component provides it. Main thread only.
class SourceCapabilitiesReader {
public:
    virtual ~SourceCapabilitiesReader() = default;

    // One record per registered source, in the ascending order of the sources' identifiers.
    virtual std::vector<SourceCapabilities> capabilitiesSnapshot() const = 0;
};

}  // namespace nimbrel
