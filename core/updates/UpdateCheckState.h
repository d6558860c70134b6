#pragma once

#include <optional>
#include <utility>

#include "core/updates/UpdateRelease.h"

namespace nimbrel {

// Why a release check found nothing it could trust.
enum class UpdateCheckFailure {
    // The connection failed on its own (no connection, host not found, TLS, time-out, cancellation).
    unreachable,
    // The service answered with a status other than 200.
    serverUnavailable,
    // The answer broke a rule of the download (address, redirect, size, length header, type) or is not a
    // valid manifest.
    invalidResponse,
    // The manifest address is not one the download may ask.
    insecureEndpoint,
    // This copy cannot download at all: its network module is missing or was refused.
    downloadsUnavailable,
};

// The release check's state, as the Updates page, the tray and the sidebar read it.
struct UpdateCheckState {
    enum class Phase { idle, checking, upToDate, updateAvailable, failed };

    static UpdateCheckState idle() { return {}; }
    static UpdateCheckState checking() { return {Phase::checking}; }
    static UpdateCheckState upToDate() { return {Phase::upToDate}; }
    static UpdateCheckState available(UpdateRelease release) { return {Phase::updateAvailable, std::move(release)}; }
    static UpdateCheckState failedWith(UpdateCheckFailure reason) { return {Phase::failed, std::nullopt, reason}; }

    Phase phase = Phase::idle;
    // The release found, in `updateAvailable` only.
    std::optional<UpdateRelease> release{};
    // Why, in `failed` only.
    std::optional<UpdateCheckFailure> failure{};

    bool operator==(const UpdateCheckState&) const = default;
};

}  // namespace nimbrel
