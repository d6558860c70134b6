/*
 * Compares readiness reports: source and detail match by canonical text equivalence, state by
 * value.
 */
#include "core/events/SourceCapabilities.h"

#include "core/text/CanonicalText.h"

namespace nimbrel {

bool SourceCapabilities::operator==(const SourceCapabilities& other) const {
    return sourceID == other.sourceID && state == other.state && canonicallyEqualOptional(detail, other.detail);
}

}  // namespace nimbrel
