/*
 * Builds a release's display text and decides whether a given system meets its minimum version.
 */
#include "core/updates/UpdateRelease.h"

#include "core/updates/ReleaseVersion.h"

namespace nimbrel {

std::string UpdateRelease::displayVersion() const {
    return build ? version + " (" + *build + ")" : version;
}

bool UpdateRelease::isCompatibleWith(const std::optional<OperatingSystemVersion>& system) const {
    if (!minimumSystemVersion || !system) return true;
    const auto minimum = versionParts(*minimumSystemVersion);
    // The system's numbers are joined into a text so that both sides go through `versionParts`: a
    // minimum of 14.1 rules out 14.0.5, while 14 admits 14.0.0.
    const auto running = versionParts(std::to_string(system->major) + "." + std::to_string(system->minor) + "." +
                                      std::to_string(system->patch));
    if (!minimum || !running) return true;
    return compareVersions(*minimum, *running) != std::strong_ordering::greater;
}

}  // namespace nimbrel
