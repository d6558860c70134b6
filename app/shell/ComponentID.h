#pragma once

#include <array>
#include <cstddef>

namespace nimbrel {

// Every long-lived component of the composition root, in the order the root builds them. What each is
// and which feature brings it is listed in app/components/ProductionComponents.cpp; the order of each
// phase is in ComponentOrders.h.
enum class ComponentID {
    dispatcher,
    systemControls,
    hotKeyService,
    launchAtLogin,
    updateChecker,
    updateInstaller,
    systemSounds,
    analytics,
    haptics,
    feedbackSounds,
    router,
    store,
    settings,
    appearance,
    navigation,
    systemStatusHub,
    preferences,
    notificationPause,
    sourceCoordinator,
    timerPersistence,
    timerSource,
    mediaSource,
    calendarSource,
    toDoSource,
    fileShelfHub,
    clipboardHistoryHub,
    volumeSource,
    powerSource,
    connectivitySource,
    bluetoothAudioSource,
    focusSource,
    notificationService,
    permissionCenter,
    installationAdvisor,
    overlayCoordinator,
    lockScreenWidget,
    // Built with the others, but what they hold is made later: at wiring, at start or on demand.
    updateAnnouncement,
    timerCompletion,
    statusItem,
    settingsWindow,
    settingsPanes,
    welcomeWindow,
    // The root's own steps, standing in the phase orders between the components (AppEnvironmentOwnSteps.cpp).
    routerPolicy,
    expensiveSettingsSchedule,
    notificationPauseHandling,
    presentationCheck,
    safeModeNotice,
    startedNotice,
};

inline constexpr std::size_t componentCount = static_cast<std::size_t>(ComponentID::startedNotice) + 1;

// Every ID in construction order.
inline constexpr std::array<ComponentID, componentCount> allComponentIDs = [] {
    std::array<ComponentID, componentCount> ids{};
    for (std::size_t index = 0; index < componentCount; ++index) {
        ids[index] = static_cast<ComponentID>(index);
    }
    return ids;
}();

}  // namespace nimbrel
