/*
 * Builds the overlay coordinator out of platform clients and registry services, and passes the
 * program's stages on to it. The constructor collects shared pointers first, then hands the
 * coordinator plain references and pointers to what they hold, so the component is what keeps
 * those objects in place. Settings reach the coordinator through its public fields followed by a
 * rebuild, while start, shutdown and the panels controller's rebuild are forwarded directly. The
 * services are looked up once, at construction, so whatever provides them has to be built earlier.
 */
#include "app/components/OverlayCoordinatorComponent.h"

#include <memory>
#include <utility>

#include "app/calendar/CalendarHub.h"
#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/design/FrameDriver.h"
#include "app/design/HUDNavigationModel.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/overlay/FileShelfClient.h"
#include "app/overlay/OverlayCoordinator.h"
#include "app/shelf/ClipboardHistoryHub.h"
#include "app/shelf/FileShelfHub.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/HUDStore.h"
#include "app/shell/IslandPanelsController.h"
#include "app/sources/MediaHub.h"
#include "app/sources/SystemStatusHub.h"
#include "app/sources/TimerSource.h"
#include "app/system/SystemControlService.h"
#include "app/todos/ToDoHub.h"
#include "platform/accessibility/AccessibilityAnnouncerChooser.h"
#include "platform/input/PointerClientChooser.h"
#include "platform/input/ScrollDeviceClientChooser.h"
#include "platform/overlay/OverlayPanelClientChooser.h"
#include "platform/screens/DisplayNotchClientChooser.h"
#include "platform/workspace/WorkspaceEventsClientChooser.h"

namespace nimbrel {

namespace {

class OverlayCoordinatorComponent final : public AppComponent, public IslandPanelsController {
public:
    // What the island cannot do without is fetched with require; what it can miss is fetched with
    // lookup, which leaves an empty pointer when nothing was provided. An optional service
    // registered after this constructor has run stays absent for the coordinator's whole life.
    explicit OverlayCoordinatorComponent(AppEnvironment& root)
        : platform_(root.platform()),
          panels_(root.clients().obtain<OverlayPanelClient>()),
          pointer_(root.clients().obtain<PointerClient>()),
          workspaceEvents_(root.clients().obtain<WorkspaceEventsClient>()),
          announcer_(root.clients().obtain<AccessibilityAnnouncer>()),
          notches_(root.clients().obtain<DisplayNotchClient>()),
          scrollDevices_(root.clients().obtain<ScrollDeviceClient>()),
          store_(root.registry().require<HUDStore>()),
          appearance_(root.registry().require<AppearanceModel>()),
          navigation_(root.registry().require<HUDNavigationModel>()),
          preferences_(root.registry().require<HUDPreferencesModel>()),
          dispatcher_(root.registry().require<ActionDispatcher>()),
          timers_(root.registry().lookup<TimerSource>()),
          media_(root.registry().lookup<MediaHub>()),
          calendar_(root.registry().lookup<const CalendarHub>()),
          toDos_(root.registry().lookup<const ToDoHub>()),
          fileShelf_(root.registry().lookup<FileShelfClient>()),
          systemControls_(root.registry().lookup<SystemControlService>()),
          systemStatus_(root.registry().lookup<const SystemStatusHub>()),
          fileShelfHub_(root.registry().lookup<FileShelfHub>()),
          clipboardHistory_(root.registry().lookup<ClipboardHistoryHub>()) {
        const AppEnvironmentPlatform& platform = platform_;
        // References stand for what must exist, pointers for what may be missing: get() on an
        // empty shared pointer gives null, so an absent calendar hub arrives as a null
        // calendarHub. The timer hub is a part of its source, hence the test before it is reached.
        // This is done in the constructor's body because the frame clock, declared near the end of
        // the class, is constructed only by then.
        const HUDSurfaceEnvironment surfaces{
            .views = {.appearance = *appearance_,
                      .frameClock = frameClock_,
                      .continuousClock = *platform.timeSource,
                      .wallClock = *platform.wallClock,
                      .store = *store_,
                      .navigation = *navigation_,
                      .dispatcher = dispatcher_.get(),
                      .preferences = preferences_.get(),
                      .timerHub = timers_ ? &timers_->hub() : nullptr,
                      .mediaHub = media_.get()},
            .mainExecutor = *platform.mainExecutor,
            .fileShelf = fileShelf_.get(),
            .calendarHub = calendar_.get(),
            .toDoHub = toDos_.get(),
            .systemControls = systemControls_.get(),
            .systemStatusHub = systemStatus_.get(),
            .safeMode = root.safeMode(),
            .fileShelfHub = fileShelfHub_.get(),
            .clipboardHistoryHub = clipboardHistory_.get(),
        };
        // The scrolling devices are the one client passed as a pointer, since that client may be
        // absent; the others are dereferenced and so must have been obtained.
        coordinator_ = OverlayCoordinator::create(surfaces, {.panels = *panels_,
                                                             .pointer = *pointer_,
                                                             .workspace = *workspaceEvents_,
                                                             .announcer = *announcer_,
                                                             .notches = *notches_,
                                                             .scrollDevices = scrollDevices_.get()});
    }

    std::shared_ptr<OverlayCoordinator> coordinator() const { return coordinator_; }

    // Rebuilds only for a change that touches the panels. With no previous document the test fails
    // at once and the settings are applied. With one, a size scale going from 1.0 to 1.2 rebuilds
    // even if the displays are equal, while a change elsewhere in the document returns early and
    // leaves the panels as they are.
    void applyExpensiveSettings(const SettingsSchema& document,
                                const std::optional<SettingsSchema>& previous) override {
        if (previous && previous->displays == document.displays &&
            previous->appearance.sizeScale == document.appearance.sizeScale) {
            return;
        }
        // Both fields are set and the frontmost application refreshed before the rebuild, so that
        // the rebuild works from the new values; set afterwards, they would wait for the next one.
        coordinator_->displaySettings = document.displays;
        coordinator_->sizeScale = document.appearance.sizeScale;
        coordinator_->refreshFrontmostApplication();
        coordinator_->rebuild();
    }

    void start() override { coordinator_->start(); }
    void shutdown() override { coordinator_->stop(); }

    void fillDiagnostics(DiagnosticsExporter::Input& input) const override {
        input.displayCount = coordinator_->controllers().size();
        input.notchDetected = coordinator_->carriesNotchedDisplay();
    }

    // Rebuilds unconditionally, with the settings last applied, unlike the settings stage, which
    // compares first.
    void rebuild() override { coordinator_->rebuild(); }

private:
    // What the coordinator and its views read, held for as long as they live.
    AppEnvironmentPlatform platform_;
    std::shared_ptr<OverlayPanelClient> panels_;
    std::shared_ptr<PointerClient> pointer_;
    std::shared_ptr<WorkspaceEventsClient> workspaceEvents_;
    std::shared_ptr<AccessibilityAnnouncer> announcer_;
    std::shared_ptr<DisplayNotchClient> notches_;
    // Absent where the devices cannot be described.
    std::shared_ptr<ScrollDeviceClient> scrollDevices_;
    std::shared_ptr<HUDStore> store_;
    std::shared_ptr<AppearanceModel> appearance_;
    std::shared_ptr<HUDNavigationModel> navigation_;
    std::shared_ptr<HUDPreferencesModel> preferences_;
    std::shared_ptr<ActionDispatcher> dispatcher_;
    std::shared_ptr<TimerSource> timers_;
    std::shared_ptr<MediaHub> media_;
    std::shared_ptr<const CalendarHub> calendar_;
    std::shared_ptr<const ToDoHub> toDos_;
    // Absent: the island takes no file drops.
    std::shared_ptr<FileShelfClient> fileShelf_;
    std::shared_ptr<SystemControlService> systemControls_;
    std::shared_ptr<const SystemStatusHub> systemStatus_;
    // Absent (either): the File Shelf page stays empty.
    std::shared_ptr<FileShelfHub> fileShelfHub_;
    std::shared_ptr<ClipboardHistoryHub> clipboardHistory_;
    // Before the coordinator: its views animate on the clock until they go.
    FrameClock frameClock_;
    // Bound to the clock by reference, so it has to be declared after it: members are constructed
    // in this order and destroyed in reverse, which keeps the clock there for the driver's whole
    // life.
    FrameDriver frameDriver_{frameClock_};
    // Declared last so that this pointer is let go before the clients, hubs and clock the
    // coordinator was given without ownership.
    std::shared_ptr<OverlayCoordinator> coordinator_;
};

}  // namespace

ComponentFactory overlayCoordinatorComponent() {
    return [](AppEnvironment& root) {
        auto component = std::make_shared<OverlayCoordinatorComponent>(root);
        // Two entries for two objects: the coordinator itself, and the component under its
        // controller interface. The coordinator already exists here because the component's
        // constructor creates it.
        root.registry().provide<OverlayCoordinator>(component->coordinator());
        root.registry().provide<IslandPanelsController>(component);
        return component;
    };
}

}  // namespace nimbrel
