// Every component of the program, in the order the root builds them (ComponentID). A feature that is
// not built yet has its one line here, where its component will stand.
#include "app/components/ProductionComponents.h"

#include <iterator>
#include <memory>

#include "app/components/AppearanceComponent.h"
#include "app/components/BluetoothAudioSourceComponent.h"
#include "app/components/CalendarSourceComponent.h"
#include "app/components/ClipboardHistoryComponent.h"
#include "app/components/ConnectivitySourceComponent.h"
#include "app/components/FeedbackComponents.h"
#include "app/components/FileShelfComponent.h"
#include "app/components/FocusSourceComponent.h"
#include "app/components/HUDStoreComponent.h"
#include "app/components/HotKeyComponent.h"
#include "app/components/InstallationAdvisorComponent.h"
#include "app/components/LaunchAtLoginComponent.h"
#include "app/components/LockScreenWidgetComponent.h"
#include "app/components/MediaSourceComponent.h"
#include "app/components/NavigationComponent.h"
#include "app/components/NotificationPauseComponent.h"
#include "app/components/NotificationServiceComponent.h"
#include "app/components/OverlayCoordinatorComponent.h"
#include "app/components/PermissionCenterComponent.h"
#include "app/components/PowerSourceComponent.h"
#include "app/components/PreferencesComponent.h"
#include "app/components/ProvidedComponent.h"
#include "app/components/RouterComponent.h"
#include "app/components/SettingsPanesComponent.h"
#include "app/components/SettingsStoreComponent.h"
#include "app/components/SettingsWindowComponent.h"
#include "app/components/SourceCoordinatorComponent.h"
#include "app/components/StatusItemComponent.h"
#include "app/components/SystemControlsComponent.h"
#include "app/components/TimerCompletionComponent.h"
#include "app/components/TimerSourceComponent.h"
#include "app/components/ToDoSourceComponent.h"
#include "app/components/UpdatesComponents.h"
#include "app/components/VolumeSourceComponent.h"
#include "app/components/WelcomeWindowComponent.h"
#include "app/services/SystemSoundService.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/NoOpAnalyticsClient.h"
#include "app/sources/SystemStatusHub.h"
#include "platform/cues/SoundCueClientChooser.h"
#include "platform/workspace/WorkspaceClientChooser.h"

namespace nimbrel {

// The order is a contract between the entries, since several factories look up in the registry
// what an earlier one provided. The status hub must precede the power source, and the router the
// source coordinator, because both are demanded with require() while the later one is built. The
// settings store must likewise stand before the settings window, whose constructor requires it.
ComponentList productionComponents() {
    // A softer dependency fails quietly: the panes component looks up SettingsPaneCatalogue while
    // it is built and adds nothing if it finds none, so settingsWindow comes before settingsPanes.
    // The same component looks up the media, calendar, Bluetooth, clipboard and permission
    // providers at that moment, so a provider moved behind it would be missing from its pages. The
    // power source finds its sound service during wiring, so the order of those two does not
    // matter. The About pane looks up the welcome window at the click, which is why welcomeWindow
    // can stand last.
    ComponentList components{
        {ComponentID::dispatcher, providing<ActionDispatcher>([](AppEnvironment& root) {
             // The dispatcher is built first, before targets such as SettingsWindowTarget are
             // provided. It is therefore given the registry itself, where they can be found later,
             // and not the targets.
             return std::make_shared<ActionDispatcher>(*root.clients().obtain<WorkspaceClient>(), root.registry());
         })},
        {ComponentID::systemControls, systemControlsComponent()},
        {ComponentID::hotKeyService, hotKeyComponent()},
        {ComponentID::launchAtLogin, launchAtLoginComponent()},
        {ComponentID::updateChecker, updateCheckerComponent()},
        {ComponentID::updateInstaller, updateInstallerComponent()},
        {ComponentID::systemSounds,  // the cue player of the sources, the calendar, the lock and the welcome
         providing<SystemSoundService>([](AppEnvironment& root) {
             // SystemSoundService is provided under its own type, which is the type the power
             // source's wiring looks up; under another type that lookup would find nothing.
             return std::make_shared<SystemSoundService>(*root.clients().obtain<SoundCueClient>());
         })},
        {ComponentID::analytics,  // nothing records usage events
         providing<AnalyticsClient>([](AppEnvironment&) { return std::make_shared<NoOpAnalyticsClient>(); })},
        {ComponentID::haptics, hapticsComponent()},
        {ComponentID::feedbackSounds, feedbackSoundsComponent()},
        {ComponentID::router, routerComponent()},
        {ComponentID::store, hudStoreComponent()},
        {ComponentID::settings, settingsStoreComponent()},
        {ComponentID::appearance, appearanceComponent()},
        {ComponentID::navigation, navigationComponent()},
        {ComponentID::systemStatusHub,  // the live system state the system sources write and the views show
         providing<SystemStatusHub>([](AppEnvironment&) { return std::make_shared<SystemStatusHub>(); })},
        {ComponentID::preferences, preferencesComponent()},
        {ComponentID::notificationPause, notificationPauseComponent()},
        {ComponentID::sourceCoordinator, sourceCoordinatorComponent()},
        {ComponentID::timerPersistence, timerPersistenceComponent()},
        {ComponentID::timerSource, timerSourceComponent()},
        {ComponentID::mediaSource, mediaSourceComponent()},
        {ComponentID::calendarSource, calendarSourceComponent()},
        {ComponentID::toDoSource, toDoSourceComponent()},
        {ComponentID::fileShelfHub, fileShelfComponent()},
        {ComponentID::clipboardHistoryHub, clipboardHistoryComponent()},
        {ComponentID::volumeSource, volumeSourceComponent()},
        {ComponentID::powerSource, powerSourceComponent()},
        {ComponentID::connectivitySource, connectivitySourceComponent()},
        {ComponentID::bluetoothAudioSource, bluetoothAudioSourceComponent()},
        {ComponentID::focusSource, focusSourceComponent()},
        {ComponentID::notificationService, notificationServiceComponent()},
        {ComponentID::permissionCenter, permissionCenterComponent()},
        {ComponentID::installationAdvisor, installationAdvisorComponent()},
        {ComponentID::overlayCoordinator, overlayCoordinatorComponent()},
        {ComponentID::lockScreenWidget, lockScreenWidgetComponent()},
        {ComponentID::updateAnnouncement, updateAnnouncementComponent()},
        {ComponentID::timerCompletion, timerCompletionComponent()},
        {ComponentID::statusItem, statusItemComponent()},
        {ComponentID::settingsWindow, settingsWindowComponent()},
        {ComponentID::settingsPanes, settingsPanesComponent()},
        {ComponentID::welcomeWindow, welcomeWindowComponent()},
    };
    // The steps are kept in one named list because insert needs begin and end of the same
    // container, which two calls returning by value would not give.
    const ComponentList ownSteps = AppEnvironment::ownSteps();
    // Appending at the end leaves the components' places unchanged and puts the root's steps
    // behind welcomeWindow, the last component.
    components.insert(components.end(), ownSteps.begin(), ownSteps.end());
    return components;
}

}  // namespace nimbrel
