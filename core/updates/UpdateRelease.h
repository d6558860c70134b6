#pragma once

#include <optional>
#include <string>

#include "core/appearance/OperatingSystemVersion.h"

namespace nimbrel {

// A release newer than the running one, as the release manifest described it. Every text is plain text
// from the manifest: the version, build and minimum system version are valid version texts; the notes
// are trimmed and cut at a code-point boundary.
struct UpdateRelease {
    std::string version{};
    // Where the user downloads it: always a trusted download address (or the product's page).
    std::string url{};
    std::optional<std::string> build{};
    std::optional<std::string> releaseNotes{};
    std::optional<std::string> minimumSystemVersion{};

    // "2.4 (118)" with a build, "2.4" without: the release's identity on the island, in the announcement
    // record and in the tray item.
    std::string displayVersion() const;
    // Whether it runs on `system`: true without a minimum, without a system version (a Linux desktop, where
    // the minimum is not applied), or when either version is unreadable.
    bool isCompatibleWith(const std::optional<OperatingSystemVersion>& system) const;

    bool operator==(const UpdateRelease&) const = default;
};

}  // namespace nimbrel
