/*
 * Adds the page factories of nine settings tabs to a pane catalogue. Services are looked up once,
 * when the factories are added, and mostly captured as weak references that a factory or callback
 * locks when it runs. A service must therefore be registered before this code runs: a lookup that
 * finds nothing leaves its weak reference empty for good. Pages receive small structs of values
 * and callbacks rather than the environment itself, and a factory whose services are gone falls
 * back to a simpler page.
 */
#include "app/components/FeatureSettingsPages.h"

#include <QApplication>
#include <memory>

#include "app/calendar/CalendarSource.h"
#include "app/overlay/DisplayTopology.h"
#include "app/overlay/OverlayCoordinator.h"
#include "app/permissions/PermissionCenter.h"
#include "app/services/SystemSoundService.h"
#include "app/settings/ActivitySettingsPages.h"
#include "app/settings/ApplicationChooserDialog.h"
#include "app/settings/DisplaysSettingsView.h"
#include "app/settings/NotificationSettingsPages.h"
#include "app/settings/SettingsPaneCatalogue.h"
#include "app/settings/SettingsTitlePane.h"
#include "app/shelf/ClipboardHistoryHub.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/AppEnvironment.h"
#include "app/sources/FocusSource.h"
#include "platform/overlay/OverlayPanelClientChooser.h"
#include "platform/screens/DisplayNotchClientChooser.h"
#include "platform/screens/ScreenChanges.h"
#include "platform/workspace/DesktopApplicationEntries.h"

namespace nimbrel {

void addFeatureSettingsPages(AppEnvironment& root, SettingsPaneCatalogue& panes) {
    // Each factory that uses this struct captures a copy, so whether the desktop shows its own
    // volume popup is read once here, and a later change does not reach the pages.
    const NotificationPageServices notification{
        .desktopShowsVolumePopup = root.desktopShowsVolumePopup(),
        // The previews play on the program's one cue player, as the sources' cues do.
        .previewSound =
            [weakSounds = std::weak_ptr(root.registry().lookup<SystemSoundService>())](SystemSoundIntent intent) {
                // Held weakly so that an open page does not keep the sound service alive. Once the
                // service is gone, a preview does nothing.
                if (const auto sounds = weakSounds.lock()) sounds->emit(intent);
            }};
    // Shared by the now-playing and calendar pages. Their link to the sources settings does not
    // prolong the dispatcher's life, and does nothing after the dispatcher is gone.
    const std::weak_ptr<ActionDispatcher> weakDispatcher = root.registry().lookup<ActionDispatcher>();
    const auto openSources = [weakDispatcher] {
        if (const auto dispatcher = weakDispatcher.lock()) dispatcher->openSourcesSettings();
    };

    panes.add(SettingsTab::battery, [notification](const SettingsPaneEnvironment& environment) {
        return std::make_unique<BatterySettingsView>(environment, notification);
    });
    panes.add(SettingsTab::bluetooth, [notification](const SettingsPaneEnvironment& environment) {
        return std::make_unique<BluetoothSettingsView>(environment, notification);
    });
    panes.add(SettingsTab::sound, [notification](const SettingsPaneEnvironment& environment) {
        return std::make_unique<SoundSettingsView>(environment, notification);
    });
    panes.add(SettingsTab::network, [](const SettingsPaneEnvironment& environment) {
        return std::make_unique<NetworkSettingsView>(environment);
    });
    // The lambda's return type is spelled out because its two returns build different widget
    // types, from which none could be deduced.
    panes.add(SettingsTab::focus,
              [notification, weakHub = std::weak_ptr(root.registry().lookup<SystemStatusHub>()),
               weakFocus = std::weak_ptr(root.registry().lookup<FocusSource>())](
                  const SettingsPaneEnvironment& environment) -> std::unique_ptr<QWidget> {
                  const auto hub = weakHub.lock();
                  const auto focus = weakFocus.lock();
                  // Both are needed: the hub supplies the focus state and the source answers
                  // whether the profile can be identified. Without either, the tab still gets a
                  // pane.
                  if (!hub || !focus) return std::make_unique<SettingsTitlePane>(SettingsTab::focus);
                  // The identifiesProfile callback captures the locked pointer, so the focus
                  // source lives as long as that callback is held. The answer is asked for at each
                  // call, not fixed when the page is made.
                  return std::make_unique<FocusSettingsView>(
                      environment,
                      FocusPageServices{.notification = notification,
                                        .focus = hub->focus(),
                                        .identifiesProfile = [focus] { return focus->legacyStoreUsable(); }});
              });
    panes.add(SettingsTab::nowPlaying, [openSources](const SettingsPaneEnvironment& environment) {
        return std::make_unique<NowPlayingSettingsView>(environment, openSources);
    });
    panes.add(SettingsTab::calendar,
              [openSources, weakRoot = root.weakReference(),
               weakCenter = std::weak_ptr(root.registry().lookup<PermissionCenter>()),
               weakSource = std::weak_ptr(root.registry().lookup<CalendarSource>())](
                  const SettingsPaneEnvironment& environment) -> std::unique_ptr<QWidget> {
                  const auto owner = weakRoot.get();
                  const auto center = weakCenter.lock();
                  const auto source = weakSource.lock();
                  // The page draws on all three: safe mode from the root, the permission state
                  // from the center, and the source state and previews from the calendar source.
                  if (!owner || !center || !source) return std::make_unique<SettingsTitlePane>(SettingsTab::calendar);
                  // The callbacks own shares of the center and the source, so the actions of an
                  // open page still reach them. The root is used only while the page is built and
                  // is not captured.
                  return std::make_unique<CalendarSettingsView>(
                      environment,
                      CalendarPageServices{.safeMode = owner->safeMode(),
                                           .calendars = center->calendars(),
                                           .isRequestingCalendars = center->isRequestingCalendars(),
                                           .sourceState = source->hub().sourceState(),
                                           .requestCalendars = [center] { center->requestCalendars(); },
                                           .openSources = openSources,
                                           .previewEventCue = [source] { source->cues().previewEventCue(); },
                                           .previewHourlyChime = [source] { source->cues().previewHourlyChime(); }});
              });
    panes.add(SettingsTab::shelf, [weakHistory = std::weak_ptr(root.registry().lookup<ClipboardHistoryHub>())](
                                      const SettingsPaneEnvironment& environment) {
        const auto history = weakHistory.lock();
        // Without a history the shelf page is still made, with nullopt in place of the clipboard
        // access.
        if (!history) return std::make_unique<ShelfSettingsView>(environment, std::nullopt);
        return std::make_unique<ShelfSettingsView>(
            environment,
            ClipboardHistoryAccess{.hasItems = [history] { return !history->items().value().empty(); },
                                   .clear = [history] { history->clear(); },
                                   .observeItems = [history](std::function<void()> observer) -> std::shared_ptr<void> {
                                       // The shared_ptr<void> keeps the subscription's type out of
                                       // the page's interface while tying its life to the returned
                                       // handle. The new item list is dropped: the observer learns
                                       // only that something changed and can ask hasItems.
                                       return std::make_shared<Subscription>(
                                           history->items().addObserver([observer](const auto&) { observer(); }));
                                   }});
    });

    // One reader of the desktop entries serves the displays factory and both application
    // callbacks, so it is not built anew for each page.
    auto entries = std::make_shared<DesktopApplicationEntries>(DesktopApplicationEntries::xdgApplicationFolders());
    // The two platform clients are owned by the factory for as long as it exists, whereas the
    // overlay coordinator is only referred to weakly.
    panes.add(SettingsTab::displays, [entries, notches = root.clients().obtain<DisplayNotchClient>(),
                                      panels = root.clients().obtain<OverlayPanelClient>(),
                                      weakOverlay = std::weak_ptr(root.registry().lookup<OverlayCoordinator>())](
                                         const SettingsPaneEnvironment& environment) {
        // Displays and applications are asked for at each call of their callbacks. Whether windows
        // can be excluded from screen capture is asked once, when the page is made.
        return std::make_unique<DisplaysSettingsView>(
            environment,
            DisplaysPageServices{
                .displays = [notches] { return DisplayTopology::snapshots(*notches); },
                .observeScreens = observeScreenChanges,
                .usedSubstituteDisplay =
                    [weakOverlay] {
                        const auto overlay = weakOverlay.lock();
                        // A coordinator that is gone counts as not having used a substitute
                        // display.
                        return overlay && overlay->usedSubstituteDisplay();
                    },
                .application =
                    [entries](const std::string& identifier) -> std::optional<HiddenApplicationPresentation> {
                    const auto entry = entries->entry(identifier);
                    // An identifier without a desktop entry, such as that of a removed
                    // application, yields no presentation, leaving the page to deal with the bare
                    // identifier.
                    if (!entry) return std::nullopt;
                    // An empty icon name becomes nullopt, so the page sees either a name or none,
                    // never an empty string.
                    return HiddenApplicationPresentation{
                        identifier, entry->name, entry->icon.empty() ? std::nullopt : std::optional(entry->icon)};
                },
                .installedApplications =
                    [entries] {
                        std::vector<HiddenApplicationPresentation> applications;
                        for (auto& installed : entries->installed()) {
                            auto& entry = installed.entry;
                            // The strings are moved into the result. The icon's empty check is the
                            // condition of the choice, so it is evaluated before the icon is
                            // moved.
                            applications.push_back(
                                {std::move(installed.identifier), std::move(entry.name),
                                 entry.icon.empty() ? std::nullopt : std::optional(std::move(entry.icon))});
                        }
                        return applications;
                    },
                .chooseApplications =
                    [](const std::vector<HiddenApplicationPresentation>& choices) {
                        // The active window is read when the chooser is opened, because the page
                        // does not exist yet when this callback is created.
                        return ApplicationChooserDialog::choose(choices, QApplication::activeWindow());
                    },
                .captureExclusionAvailable = panels->canExcludeFromScreenCapture()});
    });
}

}  // namespace nimbrel
