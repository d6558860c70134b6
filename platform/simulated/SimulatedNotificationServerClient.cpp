/*
 * Plays a desktop notification server out of the notifications section of the simulated system.
 * Posting and closing edit that section inside an update, and the caller or the observers are told
 * only after the update has returned.
 */
#include "platform/simulated/SimulatedNotificationServerClient.h"

#include <algorithm>
#include <utility>

namespace nimbrel {

void SimulatedNotificationServerClient::queryCapabilities(std::function<void(std::optional<Capabilities>)> answered) {
    if (!system_.state().notifications.serverAnswers) {
        answered(std::nullopt);
        return;
    }
    answered(Capabilities{"actions", "sound"});
}

void SimulatedNotificationServerClient::post(const DesktopNotification& notification,
                                             std::function<void(std::optional<std::uint32_t> id)> answered) {
    std::optional<std::uint32_t> id;
    system_.update([&](SimulatedSystemState& state) {
        if (!state.notifications.serverAnswers) {
            return;
        }
        // Counting before taking the id makes the first id 1. Closing leaves the count alone, so
        // ids are not reused: post, close, post gives 1, then 2.
        id = ++state.notifications.postCount;
        state.notifications.lastSummary = notification.summary;
        state.notifications.lastPlayedSound = notification.playsSound;
        state.notifications.shown.push_back(*id);
    });
    answered(id);
}

void SimulatedNotificationServerClient::close(std::uint32_t id) {
    bool wasShown = false;
    system_.update([&](SimulatedSystemState& state) {
        auto& shown = state.notifications.shown;
        wasShown = std::erase(shown, id) > 0;
    });
    // An id that is not shown sends no event, so closing twice tells the observers once.
    if (wasShown) {
        observers_.notify({DesktopNotificationEvent::Kind::closed, id, {}});
    }
}

}  // namespace nimbrel
