/*
 * Derives the installation kind from the bundle path's extension and its whole components, without
 * asking the file system.
 */
#include "app/shell/DiagnosticsReportInput.h"

#include <algorithm>

namespace nimbrel {

InstallationKind classifyInstallation(const std::filesystem::path& bundleLocation) {
    if (bundleLocation.extension() != ".app") {
        return InstallationKind::developmentExecutable;
    }
    const auto hasComponent = [&](std::string_view name) {
        return std::ranges::any_of(bundleLocation, [name](const std::filesystem::path& part) { return part == name; });
    };
    // Tested before "Applications", so a path holding both components counts as translocated; the
    // first match wins.
    if (hasComponent("AppTranslocation")) {
        return InstallationKind::appTranslocation;
    }
    if (hasComponent("Applications")) {
        return InstallationKind::applications;
    }
    return InstallationKind::appBundleOutsideApplications;
}

}  // namespace nimbrel
