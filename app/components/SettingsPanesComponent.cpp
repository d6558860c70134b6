/*
 * Fills the settings window's catalogue with functions that each build one pane when it is asked
 * for. The work happens in the component's constructor; afterwards the component holds nothing and
 * takes part in no phase. The glass support and the volume popup flag are read there once and
 * captured by value, while the services are captured weakly and locked only when a pane is made or
 * its hot key control is used.
 */
#include "app/components/SettingsPanesComponent.h"

#include <memory>

#include "app/calendar/CalendarDate.h"
#include "app/components/FeatureSettingsPages.h"
#include "app/components/SourcePagesRegistration.h"
#include "app/design/IslandGlass.h"
#include "app/design/NotificationPauseModel.h"
#include "app/hotkey/HotKeyService.h"
#include "app/login/LaunchAtLoginService.h"
#include "app/settings/AccessibilitySettingsView.h"
#include "app/settings/AppearanceSettingsView.h"
#include "app/settings/GeneralSettingsView.h"
#include "app/settings/QtKeyDownMonitor.h"
#include "app/settings/SettingsPaneCatalogue.h"
#include "app/settings/SettingsTitlePane.h"
#include "app/settings/SystemIntegrationSettingsContent.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/SettingsStore.h"
#include "platform/appearance/SystemAppearanceClientChooser.h"

namespace nimbrel {

namespace {

// Registers the combination with the desktop and, only when it is granted, stores it.
HotKeyControl hotKeyControl(std::weak_ptr<HotKeyService> weakService, std::weak_ptr<SettingsStore> weakSettings) {
    // An empty result means the combination is both registered and stored; an error means this
    // call left the settings untouched. An empty combination takes the same path and is stored as
    // an empty optional.
    return {.setHotkey = [weakService, weakSettings](
                             const std::optional<HotKeyCombination>& combination) -> std::optional<HotKeyError> {
                const auto service = weakService.lock();
                const auto settings = weakSettings.lock();
                // Without the store a granted key could not be kept, so both are checked before
                // the desktop is asked.
                if (!service || !settings) return HotKeyError::registrationFailed(0);
                // The service comes first: if the key is refused, returning here leaves the
                // previous combination in the document.
                if (const auto error = service->setHotkey(combination)) return error;
                settings->update([&](SettingsSchema& document) { document.general.hotkey = combination; });
                return std::nullopt;
            },
            .failure = [weakService]() -> std::optional<HotKeyError> {
                const auto service = weakService.lock();
                // A service that is gone reports no failure here, unlike setHotkey, which then
                // returns one.
                return service ? service->failure() : std::nullopt;
            }};
}

class SettingsPanesComponent final : public AppComponent {
public:
    explicit SettingsPanesComponent(AppEnvironment& root) {
        const auto panes = root.registry().lookup<SettingsPaneCatalogue>();
        // Without a catalogue there is nowhere to register panes, so the component stays empty;
        // the settings window's component must therefore be built before this one.
        if (!panes) return;
        const bool nativeMaterial = IslandGlass::nativeGlassAvailable(
            root.clients().obtain<SystemAppearanceClient>()->operatingSystemVersion(), false);
        panes->add(SettingsTab::appearance, [nativeMaterial](const SettingsPaneEnvironment& environment) {
            return std::make_unique<AppearanceSettingsView>(environment, nativeMaterial);
        });
        panes->add(SettingsTab::accessibility, [](const SettingsPaneEnvironment& environment) {
            return std::make_unique<AccessibilitySettingsView>(environment);
        });
        // Builds the system-integration sections and is handed to the General pane as a function.
        // It copies environment.showSettings into the two review actions, so these do not refer to
        // the environment after the call.
        const auto systemIntegration = [desktopShowsVolumePopup = root.desktopShowsVolumePopup()](
                                           SettingsForm& form, SettingsPaneRefresh& refresh,
                                           const SettingsPaneEnvironment& environment) {
            SystemIntegrationSettingsContent{
                .settings = environment.settings.binding(&SettingsSchema::notifications,
                                                         &NotificationSettings::systemIntegration),
                .desktopShowsVolumePopup = desktopShowsVolumePopup,
                .reviewPermissions = [show = environment.showSettings] { show(SettingsTab::permissions); },
                .reviewSources = [show = environment.showSettings] { show(SettingsTab::sources); }}
                .addSections(form, refresh);
        };
        panes->add(SettingsTab::general,
                   [systemIntegration, weakLogin = std::weak_ptr(root.registry().lookup<LaunchAtLoginService>()),
                    weakPause = std::weak_ptr(root.registry().lookup<NotificationPauseModel>()),
                    weakHotKey = std::weak_ptr(root.registry().lookup<HotKeyService>()),
                    weakSettings = std::weak_ptr(root.registry().lookup<SettingsStore>()),
                    wallClock = root.platform().wallClock](
                       const SettingsPaneEnvironment& environment) -> std::unique_ptr<QWidget> {
                       const auto login = weakLogin.lock();
                       const auto pause = weakPause.lock();
                       // Login and pause are handed over dereferenced, so the real pane needs both
                       // alive; otherwise a bare title pane takes its place. The hot key is not
                       // checked here because hotKeyControl copes with a missing service itself.
                       if (!login || !pause) return std::make_unique<SettingsTitlePane>(SettingsTab::general);
                       return std::make_unique<GeneralSettingsView>(
                           environment, GeneralPaneServices{.launchAtLogin = *login,
                                                            .notificationPause = *pause,
                                                            .hotKey = hotKeyControl(weakHotKey, weakSettings),
                                                            .keyMonitor = QtKeyDownMonitor::installer(),
                                                            .today = CalendarDate::fromWallInstant(wallClock->now()),
                                                            .systemIntegrationSections = systemIntegration});
                   });
        // The other pages go into the same catalogue, so the early return above skips them too
        // when there is none.
        addSourcePages(root, *panes);
        addFeatureSettingsPages(root, *panes);
    }
};

}  // namespace

ComponentFactory settingsPanesComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        return std::make_shared<SettingsPanesComponent>(root);
    };
}

}  // namespace nimbrel
