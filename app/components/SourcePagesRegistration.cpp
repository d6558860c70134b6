/*
 * Registers the Sources, Diagnostics and Permissions pages and connects them to the live sources.
 * addSourcePages() looks the sources up once and keeps weak pointers to them in a
 * SourcePagesReach, which each page function copies. When a page is made, one of three builders
 * turns that copy into a bundle of functions and readers. The functions check their source on
 * every call and give a fallback or do nothing if it is gone, so a page can live without some of
 * its sources.
 */
#include "app/components/SourcePagesRegistration.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/bluetooth/BluetoothAudioSource.h"
#include "app/calendar/CalendarHub.h"
#include "app/permissions/PermissionCenter.h"
#include "app/settings/DiagnosticsView.h"
#include "app/settings/PermissionsPrivacyView.h"
#include "app/settings/SettingsPaneCatalogue.h"
#include "app/settings/SourcesSettingsView.h"
#include "app/shelf/ClipboardHistoryHub.h"
#include "app/shell/AppEnvironment.h"
#include "app/sources/FocusSource.h"
#include "app/sources/MediaProviderStatusState.h"
#include "app/sources/MediaSource.h"
#include "app/sources/SourceCoordinator.h"
#include "app/sources/SystemStatusHub.h"
#include "app/todos/ToDoHub.h"

namespace nimbrel {

namespace {

using Snapshot = std::vector<SourceCapabilities>;

// What the pages reach of the root, held weakly: a pane may outlive none of it, but a callback may.
struct SourcePagesReach {
    // The root reaches the catalogue through its components, and the catalogue holds functions
    // with copies of this struct. A strong reference would close that circle and keep the root
    // alive for good.
    WeakReference<AppEnvironment> root;
    std::weak_ptr<Executor> mainExecutor;
    std::weak_ptr<SourceCoordinator> coordinator;
    std::weak_ptr<const SystemStatusHub> systemStatus;
    std::weak_ptr<PermissionCenter> permissions;
    std::weak_ptr<MediaSource> media;
    std::weak_ptr<FocusSource> focus;
    std::weak_ptr<const CalendarHub> calendar;
    std::weak_ptr<const ToDoHub> toDos;
    std::weak_ptr<BluetoothAudioSource> bluetooth;
    std::weak_ptr<ClipboardHistoryHub> clipboard;

    // The snapshot is read on a turn of its own: one asked for as a source changes is read once the
    // source's change is whole.
    std::function<void(std::function<void(Snapshot)>)> capabilitiesSnapshot() const {
        // The function captures copies of the two pointers it needs, not this struct, so it stays
        // valid after the SourcePagesReach it came from is gone.
        return [coordinator = coordinator, executor = mainExecutor](std::function<void(Snapshot)> done) {
            const auto main = executor.lock();
            // Without the executor done is never called; with only the coordinator gone it is
            // called with an empty snapshot.
            if (!main) return;
            main->post([coordinator, done = std::move(done)] {
                // Locked inside the posted turn and not before it, as the coordinator may go away
                // while the turn waits.
                const auto source = coordinator.lock();
                done(source ? source->capabilitiesSnapshot() : Snapshot{});
            });
        };
    }
    std::function<void()> openSystemSettings() const {
        return [permissions = permissions] {
            if (const auto center = permissions.lock()) center->openSystemSettings();
        };
    }
    std::function<bool()> focusStoreUsable() const {
        return [focus = focus] {
            const auto source = focus.lock();
            return source && source->legacyStoreUsable();
        };
    }
    // Without a Bluetooth source the program never asks for Bluetooth.
    std::function<BluetoothAuthorizationState()> bluetoothAuthorization() const {
        return [bluetooth = bluetooth] {
            const auto source = bluetooth.lock();
            return source ? source->authorization() : BluetoothAuthorizationState::notDetermined;
        };
    }
    // As the privacy page reads it: nothing while no Bluetooth service runs.
    std::function<std::optional<BluetoothAuthorizationState>()> bluetoothAccess() const {
        return [bluetooth = bluetooth]() -> std::optional<BluetoothAuthorizationState> {
            const auto source = bluetooth.lock();
            // A missing source answers notDetermined, so an empty result comes only from a source
            // that is there.
            return source ? source->serviceAuthorization() : BluetoothAuthorizationState::notDetermined;
        };
    }
};

// Builds the Sources page's bundle in two steps: first the functions it calls to read or request
// something, then the lists of changes it watches. Sources locked in this body serve the second
// step; the functions lock them again for themselves.
SourcesPaneServices sourcesServices(const SourcePagesReach& reach, AppEnvironment& root) {
    const auto coordinator = reach.coordinator.lock();
    const auto media = reach.media.lock();
    SourcesPaneServices services{
        .routes = {.capabilitiesSnapshot = reach.capabilitiesSnapshot(),
                   .bluetoothAuthorization = reach.bluetoothAuthorization()},
        .clock = root.timeSource(),
        .safeMode = root.safeMode(),
        .desktopShowsVolumePopup = root.desktopShowsVolumePopup(),
        .revisions =
            [reach] {
                // A missing source leaves its revision at the value SourcesRevisions starts with.
                SourcesRevisions revisions;
                if (const auto source = reach.media.lock())
                    revisions.media = source->providerStatusState().revision().value();
                if (const auto source = reach.coordinator.lock())
                    revisions.coordinator = source->appliedRevision().value();
                if (const auto source = reach.bluetooth.lock())
                    revisions.bluetooth = source->readinessState().revision().value();
                return revisions;
            },
        .redrawWhen = {},
        .renewWhen = {},
        .playerStatus = [media = reach.media](MediaProviderID provider) -> std::optional<std::string> {
            const auto source = media.lock();
            if (!source) return std::nullopt;
            const MediaProviderStatusState& status = source->providerStatusState();
            // No text comes in three cases: the source is gone, the media status is switched off,
            // or the provider is not among the enabled ones. With one provider enabled, for
            // example, asking for another gives nullopt even while the source runs.
            if (!status.enabled().value() || !status.enabledProviders().value().contains(provider)) {
                return std::nullopt;
            }
            return source->providerStatus(provider).toStdString();
        },
        .playerPresence =
            [media = reach.media](MediaProviderID provider) {
                const auto source = media.lock();
                return source ? source->playerPresence(provider) : MediaPlayerPresence::unknown;
            },
        .focusStoreUsable = reach.focusStoreUsable(),
        .clipboard =
            [clipboard = reach.clipboard] {
                const auto hub = clipboard.lock();
                if (!hub) return std::pair<bool, std::int64_t>{false, 0};
                // An existing hub reports its real item count even when it is switched off: a hub
                // that is off with 3 items gives {false, 3}, while a missing hub gives {false, 0}.
                return std::pair<bool, std::int64_t>{hub->isEnabled().value(),
                                                     static_cast<std::int64_t>(hub->items().value().size())};
            },
        .calendarPermission =
            [permissions = reach.permissions] {
                // Without a permission centre the page sees the calendar permission as
                // notDetermined, no request running, and a request function that does nothing.
                const auto source = permissions.lock();
                return source ? source->calendars().value() : PermissionStatus::notDetermined;
            },
        .isRequestingCalendars =
            [permissions = reach.permissions] {
                const auto source = permissions.lock();
                return source && source->isRequestingCalendars().value();
            },
        .requestCalendars =
            [permissions = reach.permissions] {
                if (const auto source = permissions.lock()) source->requestCalendars();
            },
        .calendarState =
            [calendar = reach.calendar] {
                const auto hub = calendar.lock();
                // A missing hub looks like a disabled one with no calendars.
                return hub ? hub->sourceState().value() : CalendarHub::SourceState::disabled;
            },
        .calendars =
            [calendar = reach.calendar] {
                const auto hub = calendar.lock();
                return hub ? hub->calendarDescriptors().value() : std::vector<CalendarDescriptor>{};
            },
    };
    // Turns readers of different value types into one common shape: a function that takes a plain
    // observer and returns the subscription. The new value is dropped, so what is current has to
    // be read through the functions above. For example, the clipboard's enabled flag and its item
    // list both become entries of the same redrawWhen list.
    const auto observing = [](auto reader) -> SettingsObservation {
        return [reader](std::function<void()> observer) {
            return reader.addObserver([observer = std::move(observer)](const auto&) { observer(); });
        };
    };
    // A source that is gone by the time the page is made adds no entry, and the functions above
    // then give their fallbacks.
    if (media) {
        services.redrawWhen.push_back(observing(media->providerStatusState().revision()));
        services.redrawWhen.push_back(observing(media->hub().playerIdentities()));
    }
    if (coordinator) services.redrawWhen.push_back(observing(coordinator->appliedRevision()));
    if (const auto source = reach.bluetooth.lock()) {
        services.redrawWhen.push_back(observing(source->readinessState().revision()));
    }
    if (const auto hub = reach.clipboard.lock()) {
        services.redrawWhen.push_back(observing(hub->isEnabled()));
        services.redrawWhen.push_back(observing(hub->items()));
    }
    if (const auto center = reach.permissions.lock()) {
        services.redrawWhen.push_back(observing(center->calendars()));
        services.redrawWhen.push_back(observing(center->isRequestingCalendars()));
        services.redrawWhen.push_back(observing(center->systemSettingsAvailable()));
    }
    if (const auto hub = reach.calendar.lock()) {
        services.redrawWhen.push_back(observing(hub->calendarDescriptors()));
        services.redrawWhen.push_back(observing(hub->sourceState()));
        // The calendar's source state is in both lists: calendarState reads it directly, so the
        // page has to redraw, and a renewal is asked for as well.
        services.renewWhen.push_back(observing(hub->sourceState()));
    }
    // The to-dos have no function of their own in this bundle, so their state only asks for a
    // renewal.
    if (const auto hub = reach.toDos.lock()) services.renewWhen.push_back(observing(hub->sourceState()));
    // The live-status sources' readiness follows their service: what they put in the status hub changes
    // as the service comes and goes.
    if (const auto hub = reach.systemStatus.lock()) {
        services.renewWhen.push_back(observing(hub->volume()));
        services.renewWhen.push_back(observing(hub->power()));
        services.renewWhen.push_back(observing(hub->connectivity()));
        services.renewWhen.push_back(observing(hub->focus()));
    }
    return services;
}

// The page function has already checked that the root and the coordinator exist, so both come as
// references. The callbacks capture the weak root and check it again, because a report may be
// asked for long after this call.
DiagnosticsPaneServices diagnosticsServices(const SourcePagesReach& reach, AppEnvironment& root,
                                            const SourceCoordinator& coordinator) {
    const WeakReference<AppEnvironment> weakRoot = reach.root;
    return {
        .routes = {.refreshSystemState =
                       [weakRoot](std::function<void()> done) {
                           // As with the report and the copy below, done is passed on to the root
                           // and is not called when the root is gone.
                           if (const auto environment = weakRoot.get())
                               environment->refreshSystemState(std::move(done));
                       },
                   .capabilitiesSnapshot = reach.capabilitiesSnapshot(),
                   .report =
                       [weakRoot](Snapshot capabilities, std::function<void(std::string)> done) {
                           if (const auto environment = weakRoot.get()) {
                               environment->diagnosticsReport(std::move(capabilities), std::move(done));
                           }
                       },
                   .sourceSettings =
                       [weakRoot] {
                           const auto environment = weakRoot.get();
                           // Without a root the page gets default-constructed source settings.
                           return environment ? environment->settings().document().sources : SourceSettings{};
                       },
                   .safeMode =
                       [weakRoot] {
                           const auto environment = weakRoot.get();
                           // Gives the value at the time of the call, and a missing root counts as
                           // not in safe mode. The safeMode member further down hands over the
                           // root's own safeMode() instead.
                           return environment && environment->safeMode().value();
                       }},
        .safeMode = root.safeMode(),
        .recoveredFromCorruption = root.settings().recoveredFromCorruption(),
        .copySucceeded = root.diagnosticsCopySucceeded(),
        .copyReport =
            [weakRoot](std::function<void()> done) {
                if (const auto environment = weakRoot.get()) environment->copyDiagnosticsReport(std::move(done));
            },
        .submitTestEvent =
            [weakRoot] {
                if (const auto environment = weakRoot.get()) environment->submitTestEvent();
            },
        .coordinatorRevision = coordinator.appliedRevision(),
    };
}

// Readers are taken from the centre directly, while each command goes through the weak pointer.
// The commands may be called after the page function has returned, when the centre passed here
// need not exist any more.
PermissionsPaneServices permissionsServices(const SourcePagesReach& reach, AppEnvironment& root,
                                            PermissionCenter& center) {
    return {
        .routes = {.refreshPermissions =
                       [permissions = reach.permissions](std::function<void()> done) {
                           if (const auto source = permissions.lock()) source->refresh(std::move(done));
                       },
                   .bluetoothAuthorization = reach.bluetoothAccess(),
                   .focusCapability =
                       [focus = reach.focus] {
                           const auto source = focus.lock();
                           // A missing focus source reads as a disabled capability.
                           return source ? source->capabilities().state : CapabilityState::disabled;
                       }},
        .clock = root.timeSource(),
        .notifications = center.notifications(),
        .calendars = center.calendars(),
        .isRequestingNotifications = center.isRequestingNotifications(),
        .isRequestingCalendars = center.isRequestingCalendars(),
        .canOpenSystemSettings = center.systemSettingsAvailable(),
        .requestNotifications =
            [permissions = reach.permissions] {
                if (const auto source = permissions.lock()) source->requestNotifications();
            },
        .requestCalendars =
            [permissions = reach.permissions] {
                if (const auto source = permissions.lock()) source->requestCalendars();
            },
        .openSystemSettings = reach.openSystemSettings(),
        .focusStoreUsable = reach.focusStoreUsable(),
    };
}

}  // namespace

// The lookups happen here, at registration, and not when a page opens, so the sources have to be
// in the registry before this runs. One that is provided later stays missing from the pages.
void addSourcePages(AppEnvironment& root, SettingsPaneCatalogue& panes) {
    ComponentRegistry& registry = root.registry();
    const SourcePagesReach reach{.root = root.weakReference(),
                                 .mainExecutor = root.platform().mainExecutor,
                                 .coordinator = registry.lookup<SourceCoordinator>(),
                                 .systemStatus = registry.lookup<const SystemStatusHub>(),
                                 .permissions = registry.lookup<PermissionCenter>(),
                                 .media = registry.lookup<MediaSource>(),
                                 .focus = registry.lookup<FocusSource>(),
                                 .calendar = registry.lookup<const CalendarHub>(),
                                 .toDos = registry.lookup<const ToDoHub>(),
                                 .bluetooth = registry.lookup<BluetoothAudioSource>(),
                                 .clipboard = registry.lookup<ClipboardHistoryHub>()};
    panes.add(SettingsTab::sources, [reach](const SettingsPaneEnvironment& environment) -> std::unique_ptr<QWidget> {
        const auto owner = reach.root.get();
        // The Sources page needs only the root; for any other missing piece its functions fall
        // back.
        if (!owner) return nullptr;
        return std::make_unique<SourcesSettingsView>(environment, sourcesServices(reach, *owner));
    });
    panes.add(
        SettingsTab::diagnostics, [reach](const SettingsPaneEnvironment& environment) -> std::unique_ptr<QWidget> {
            const auto owner = reach.root.get();
            const auto coordinator = reach.coordinator.lock();
            // The diagnostics need the coordinator too, because its applied revision is handed to
            // the page as a reader.
            if (!owner || !coordinator) return nullptr;
            return std::make_unique<DiagnosticsView>(environment, diagnosticsServices(reach, *owner, *coordinator));
        });
    panes.add(
        SettingsTab::permissions, [reach](const SettingsPaneEnvironment& environment) -> std::unique_ptr<QWidget> {
            const auto owner = reach.root.get();
            const auto center = reach.permissions.lock();
            // The permission page is built from the centre's readers, so without a centre there is
            // no page. The locked pointer also keeps the centre alive while the bundle and the
            // view are built.
            if (!owner || !center) return nullptr;
            return std::make_unique<PermissionsPrivacyView>(environment, permissionsServices(reach, *owner, *center));
        });
}

}  // namespace nimbrel
