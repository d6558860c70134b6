/*
 * Formats one heartbeat's state as a single log line, with fixed text for the placement and native
 * material fields.
 */
#include "core/lock/LockHeartbeatState.h"

#include <cmath>
#include <sstream>

namespace nimbrel {

namespace {

const char* truth(bool value) {
    return value ? "true" : "false";
}

}  // namespace

std::string LockHeartbeatState::line() const {
    // A missing panel is tested first, so it reads "unconfigured" even with Reduce Transparency
    // on.
    const char* material = !hasPanel ? "unconfigured" : reduceTransparency ? "opaque" : "legacy";
    // A frost that is not finite logs as 0, since casting it to an integer would be undefined. A
    // frost of 0.125 gives 12.5 and logs as 13.
    const double percent = std::isfinite(frost) ? std::round(frost * 100) : 0;
    std::ostringstream text;
    text << "latch=" << truth(latch) << " system=" << (system ? truth(*system) : "unknown") << " veto=" << truth(veto)
         << " content=" << LockWidgetLayout::name(content) << " panelVisible=" << truth(panelVisible)
         << " input=" << truth(input) << " placement=unavailable materialPreference=" << caseName(materialPreference)
         << " frost=" << static_cast<long long>(percent) << " effectiveMaterial=" << material
         << " nativeMaterial=false opaqueAccessibility=" << truth(reduceTransparency) << " size=" << caseName(size);
    return text.str();
}

}  // namespace nimbrel
