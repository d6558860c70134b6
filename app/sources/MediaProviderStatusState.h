#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/events/MediaProviderID.h"
#include "core/media/MediaPlayerPresence.h"

namespace nimbrel {

// What the media source knows of the players for the settings page and the readiness list: whether it
// runs, which players the settings enable, which refused automation, and each player's presence as the
// source saw it last. `revision` moves on by one (wrapping) at every real change of the four, so a page
// refreshes by watching that one value; a write of an equal value changes nothing. Main thread only;
// the media source is the writer.
class MediaProviderStatusState {
public:
    using ProviderSet = std::set<MediaProviderID>;
    using Presences = std::map<MediaProviderID, MediaPlayerPresence>;

    MediaProviderStatusState() = default;
    MediaProviderStatusState(const MediaProviderStatusState&) = delete;
    MediaProviderStatusState& operator=(const MediaProviderStatusState&) = delete;

    ObservableReader<std::uint64_t> revision() const { return ObservableReader(revision_); }
    ObservableReader<bool> enabled() const { return ObservableReader(enabled_); }
    ObservableReader<ProviderSet> enabledProviders() const { return ObservableReader(enabledProviders_); }
    ObservableReader<ProviderSet> deniedProviders() const { return ObservableReader(deniedProviders_); }
    ObservableReader<Presences> presences() const { return ObservableReader(presences_); }

    void setEnabled(bool enabled) { write(enabled_, enabled); }
    void setEnabledProviders(ProviderSet providers) { write(enabledProviders_, std::move(providers)); }
    void setDenied(MediaProviderID provider, bool denied) {
        ProviderSet providers = deniedProviders_.value();
        if (denied) {
            providers.insert(provider);
        } else {
            providers.erase(provider);
        }
        write(deniedProviders_, std::move(providers));
    }
    void clearDenied() { write(deniedProviders_, ProviderSet()); }
    void setPresences(Presences presences) { write(presences_, std::move(presences)); }

private:
    template <typename T>
    void write(ObservableValue<T>& field, T value) {
        if (field.set(std::move(value))) {
            revision_.set(revision_.value() + 1);
        }
    }

    ObservableValue<std::uint64_t> revision_{0};
    ObservableValue<bool> enabled_{false};
    ObservableValue<ProviderSet> enabledProviders_;
    ObservableValue<ProviderSet> deniedProviders_;
    ObservableValue<Presences> presences_;
};

}  // namespace nimbrel
