/*
 * Answers which kinds of event are hidden and what a click on a peek does. The pause set is fixed
 * and built once, while the routing set is computed from the settings on each call, so a changed
 * switch shows in the next result.
 */
#include "app/design/NotificationPolicies.h"

#include <algorithm>

#include "core/events/HUDEvent.h"
#include "core/settings/SourceSettings.h"

namespace nimbrel {

const std::set<HUDKind>& NotificationPausePolicy::suppressedKinds() {
    static const std::set<HUDKind> kinds = [] {
        // Starting from the full list means a newly listed kind is paused by default.
        std::set<HUDKind> all(allHUDKinds.begin(), allHUDKinds.end());
        all.erase(HUDKind::timer);
        return all;
    }();
    return kinds;
}

std::set<HUDKind> NotificationRoutingPolicy::suppressedKinds(const SourceSettings& sources) {
    std::set<HUDKind> kinds;
    if (!sources.volumeEnabled) kinds.insert(HUDKind::volume);
    if (!sources.powerEnabled) kinds.insert(HUDKind::power);
    if (!sources.connectivityEnabled) kinds.insert(HUDKind::connectivity);
    if (!sources.timerEnabled) kinds.insert(HUDKind::timer);
    // Media has two sources, so it is hidden only when both are off; either one alone keeps it.
    if (!sources.otherPlayersEnabled && !sources.spotifyEnabled) kinds.insert(HUDKind::media);
    if (!sources.calendarEnabled) kinds.insert(HUDKind::calendar);
    if (!sources.bluetoothAudioEnabled) kinds.insert(HUDKind::audioActivity);
    if (!sources.toDosEnabled) kinds.insert(HUDKind::tasks);
    if (!sources.focusEnabled) kinds.insert(HUDKind::focus);
    return kinds;
}

bool PeekNavigationPolicy::opensUpdates(const HUDEvent& event) {
    if (event.kind() != HUDKind::appMessage) return false;
    // The action must be both primary and "open updates"; a secondary one does not count.
    return std::any_of(event.actions().begin(), event.actions().end(), [](const HUDActionDescriptor& action) {
        return action.isPrimary && action.kind.kind() == HUDActionKind::Case::openUpdates;
    });
}

}  // namespace nimbrel
