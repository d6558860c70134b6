// What the media source tells of the players: its readiness and each player's line on the settings page.
#include <string>

#include "app/design/NimbrelLocalization.h"
#include "app/sources/MediaSource.h"

namespace nimbrel {

namespace {

std::string playerName(MediaProviderID provider) {
    return provider == MediaProviderID::spotify ? "Spotify" : "Apple Music";
}

std::string rawValue(MediaProviderID provider) {
    return provider == MediaProviderID::spotify ? "spotify" : "appleMusic";
}

}  // namespace

std::string MediaSource::providerDetail(MediaProviderID provider) const {
    const auto found = providers_.find(provider);
    if (found == providers_.end()) {
        return rawValue(provider);
    }
    if (!found->second->isInstalled()) {
        return playerName(provider) + ": not installed";
    }
    if (status_.deniedProviders().value().contains(provider)) {
        return playerName(provider) + ": control refused";
    }
    return playerName(provider) + (found->second->isRunning() ? ": connected" : ": not running");
}

SourceCapabilities MediaSource::capabilities() const {
    affinity_.check();
    const auto& enabled = status_.enabledProviders().value();
    if (!status_.enabled().value() || enabled.empty()) {
        return {.sourceID = id(), .state = CapabilityState::disabled};
    }
    bool denied = false;
    std::string detail;
    for (const MediaProviderID provider : enabled) {
        denied = denied || status_.deniedProviders().value().contains(provider);
        detail += (detail.empty() ? "" : "; ") + providerDetail(provider);
    }
    return {.sourceID = id(),
            .state = denied ? CapabilityState::needsPermission : CapabilityState::active,
            .detail = detail};
}

QString MediaSource::providerStatus(MediaProviderID provider) const {
    affinity_.check();
    if (!status_.enabled().value() || !status_.enabledProviders().value().contains(provider)) {
        return NimbrelLocalization::text("Off");
    }
    const auto found = providers_.find(provider);
    if (found == providers_.end()) {
        return {};
    }
    if (!found->second->isInstalled()) {
        return NimbrelLocalization::text("Not installed");
    }
    if (status_.deniedProviders().value().contains(provider)) {
        return NimbrelLocalization::text(
            "Consent to control the player was denied. Allow Nimbrel in Permissions → App control.");
    }
    return NimbrelLocalization::text(found->second->isRunning() ? "Connected"
                                                                : "Not running — will connect when it plays");
}

}  // namespace nimbrel
