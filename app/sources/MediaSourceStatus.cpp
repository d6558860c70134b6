// What the media source tells of the players: its readiness and each player's line on the settings page.
#include <optional>
#include <string>

#include "app/design/NimbrelLocalization.h"
#include "app/sources/MediaSource.h"
#include "core/media/MediaPlayerNames.h"

namespace nimbrel {

namespace {

// The player's own name, where it gave one.
std::optional<std::string> identity(const MediaHub& hub, MediaProviderID provider) {
    const auto& identities = hub.playerIdentities().value();
    const auto found = identities.find(provider);
    return found != identities.end() ? std::optional(found->second) : std::nullopt;
}

// Its own name, else what this desktop calls it.
std::string playerName(const MediaHub& hub, MediaProviderID provider) {
    return identity(hub, provider).value_or(std::string(MediaPlayerNames::playerTitle(provider)));
}

}  // namespace

// The order of the tests decides the line: not installed wins over refused, and refused over
// unread. What is left is either running or told as not running, an unknown presence included.
// Whether the player is enabled is left to the caller.
std::string MediaSource::providerDetail(MediaProviderID provider) const {
    const auto found = providers_.find(provider);
    // No presence can be asked without an entry, so the line is the bare title.
    if (found == providers_.end()) {
        return std::string(MediaPlayerNames::sourceTitle(provider));
    }
    const MediaPlayerPresence presence = found->second->presence();
    if (presence == MediaPlayerPresence::notInstalled) {
        return playerName(hub_, provider) + ": not installed";
    }
    if (status_.deniedProviders().value().contains(provider)) {
        return playerName(hub_, provider) + ": control refused";
    }
    if (presence == MediaPlayerPresence::unread) {
        return playerName(hub_, provider) + ": looking for it";
    }
    return playerName(hub_, provider) + (presence == MediaPlayerPresence::running ? ": connected" : ": not running");
}

// A single refused player is enough for needsPermission, even while the others work; `detail`
// still lists them all.
SourceCapabilities MediaSource::capabilities() const {
    affinity_.check();
    const auto& enabled = status_.enabledProviders().value();
    if (!status_.enabled().value() || enabled.empty()) {
        return {.sourceID = id(), .state = CapabilityState::disabled};
    }
    bool denied = false;
    std::string detail;
    for (const MediaProviderID provider : enabled) {
        // Only enabled players are looked at, so a refusal by one that is switched off does not
        // count.
        denied = denied || status_.deniedProviders().value().contains(provider);
        // The separator goes before every line but the first, as in "A: connected; B: not
        // running".
        detail += (detail.empty() ? "" : "; ") + providerDetail(provider);
    }
    return {.sourceID = id(),
            .state = denied ? CapabilityState::needsPermission : CapabilityState::active,
            .detail = detail};
}

// The tests run in another order than in providerDetail(): unread and unknown come before refused.
// A refused player whose presence is unread is therefore "Collecting…" here but "control refused"
// there.
QString MediaSource::providerStatus(MediaProviderID provider) const {
    affinity_.check();
    if (!status_.enabled().value() || !status_.enabledProviders().value().contains(provider)) {
        return NimbrelLocalization::text("Off");
    }
    const auto found = providers_.find(provider);
    // Enabled but without an entry: the line stays empty.
    if (found == providers_.end()) {
        return {};
    }
    const MediaPlayerPresence presence = found->second->presence();
    if (presence == MediaPlayerPresence::notInstalled) {
        return NimbrelLocalization::text("Not installed");
    }
    if (presence == MediaPlayerPresence::unread) {
        return NimbrelLocalization::text("Collecting…");
    }
    if (presence == MediaPlayerPresence::unknown) {
        return NimbrelLocalization::text("No player running");
    }
    if (status_.deniedProviders().value().contains(provider)) {
        return NimbrelLocalization::text("The player refused to be controlled.");
    }
    // Not installed, unread and unknown are already answered, so this covers what remains besides
    // running, such as startable.
    if (presence != MediaPlayerPresence::running) {
        return NimbrelLocalization::text("Not running — will connect when it plays");
    }
    // Without a name of its own the player gets the plain "Connected" below, not the desktop's
    // title that playerName() would fall back to.
    if (const std::optional<std::string> name = identity(hub_, provider)) {
        // The player's name is outside text: filled in after the lookup, as it stands.
        return NimbrelLocalization::text("Connected to %@")
            .replace(QStringLiteral("%@"), QString::fromStdString(*name));
    }
    return NimbrelLocalization::text("Connected");
}

}  // namespace nimbrel
