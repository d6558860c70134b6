#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/updates/UpdateRelease.h"

namespace nimbrel {

// The release manifest as the service sent it, after its rules were checked: a valid "version", and
// "build" (a string or an integer, "" counting as none) and "minimumSystemVersion" valid when present;
// "url" and "releaseNotes" strings when present. Other keys are ignored; a null counts as absent.
struct ReleaseManifest {
    std::string version{};
    std::optional<std::string> url{};
    std::optional<std::string> build{};
    std::optional<std::string> releaseNotes{};
    std::optional<std::string> minimumSystemVersion{};

    bool operator==(const ReleaseManifest&) const = default;
};

// The largest body the download accepts, and the deepest nesting of arrays and objects a manifest may
// hold (its own values are all scalars).
inline constexpr std::size_t maximumManifestBytes = 262'144;
inline constexpr std::size_t maximumManifestNesting = 8;
// Release notes longer than this many code points are cut to their start.
inline constexpr std::size_t maximumReleaseNotesLength = 12'000;

// Nothing when the body is not one JSON object of valid UTF-8 within the nesting bound, or breaks a rule.
std::optional<ReleaseManifest> readReleaseManifest(std::string_view body);

// The release the manifest offers when it is newer than the installed version and build (the same
// version is newer only by a greater build, and only when both builds are readable); nothing otherwise,
// and nothing when the installed version is unreadable. `trustedURL` turns the manifest's "url" into the
// address the user may be sent to.
std::optional<UpdateRelease> newerRelease(
    const ReleaseManifest& manifest, std::string_view installedVersion, std::string_view installedBuild,
    const std::function<std::string(const std::optional<std::string>&)>& trustedURL);

// `text` without white space and line breaks at either end; nothing when that leaves nothing. Longer
// than `maximumReleaseNotesLength` code points it is cut there. `text` is valid UTF-8.
std::optional<std::string> boundedReleaseNotes(std::string_view text);

}  // namespace nimbrel
