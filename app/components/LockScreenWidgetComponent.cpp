/*
 * Builds the lock-screen widget's controller from the program's hubs and desktop clients and runs
 * it alongside the component. The factory gathers shared pointers into one struct, and the
 * constructor hands the controller the objects behind them, then registers it. wire() adds a
 * settings pane whose preview uses the same audio-output source and frame clock as the controller.
 * From then on the settings switch the widget on or off, start and shutdown reach the controller
 * directly, and the diagnostics read their lock values from it.
 */
#include "app/components/LockScreenWidgetComponent.h"

#include <memory>
#include <optional>
#include <utility>

#include <QGuiApplication>
#include <QScreen>

#include "app/calendar/CalendarHub.h"
#include "app/components/ProvidedComponent.h"
#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/design/FrameDriver.h"
#include "app/lock/LockAudioOutputSource.h"
#include "app/lock/LockScreenMaterialPreview.h"
#include "app/lock/LockScreenSettingsView.h"
#include "app/lock/LockScreenWidgetController.h"
#include "app/services/FeedbackSoundService.h"
#include "app/settings/SettingsPaneCatalogue.h"
#include "app/shell/ActionDispatcher.h"
#include "app/sources/MediaHub.h"
#include "app/sources/TimerSource.h"
#include "app/system/SystemControlService.h"
#include "platform/overlay/OverlayPanelClientChooser.h"
#include "platform/power/PowerClientChooser.h"
#include "platform/screens/ScreenChanges.h"
#include "platform/screens/ScreenSpace.h"
#include "platform/signals/DistributedSignalCenterChooser.h"
#include "platform/workspace/WorkspaceEventsClientChooser.h"

namespace nimbrel {

namespace {

// Gives the frame in ScreenSpace's global coordinates, not Qt's own, or nothing when Qt has no
// primary screen. The controller receives the function itself, so each call reads the screen that
// is primary at that time.
std::optional<Rect> primaryScreenFrame() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return ScreenSpace::current().toGlobal(QRectF(screen->geometry()));
}

// What the controller reads and drives, kept alive with it.
struct LockScreenWidgetDependencies {
    std::shared_ptr<DistributedSignalCenter> signals;
    std::shared_ptr<WorkspaceEventsClient> workspace;
    std::shared_ptr<OverlayPanelClient> panels;
    std::shared_ptr<PowerClient> power;
    // Absent: the card names no audio output.
    std::shared_ptr<const SystemControlService> systemControls;
    std::shared_ptr<const MediaHub> media;
    std::shared_ptr<TimerSource> timers;
    std::shared_ptr<const CalendarHub> calendar;
    std::shared_ptr<FeedbackSoundService> sounds;
    std::shared_ptr<AppearanceModel> appearance;
    // Held strongly here, while the controller's `perform` function keeps only a weak pointer to
    // it.
    std::shared_ptr<ActionDispatcher> dispatcher;
};

class LockScreenWidgetComponent final : public AppComponent {
public:
    LockScreenWidgetComponent(LockScreenWidgetDependencies uses, AppEnvironment& root)
        : uses_(std::move(uses)), root_(root) {
        const AppEnvironmentPlatform& platform = root.platform();
        // Made before the controller, which is given *output_. Without a system-control service
        // the source reads noAudio_ instead, so it has a value to read either way. The battery
        // function asks the power client anew at each call and holds its own share of that client.
        output_ = std::make_unique<LockAudioOutputSource>(
            uses_.systemControls ? uses_.systemControls->audio() : ObservableReader(noAudio_),
            [power = uses_.power] { return power->read().hasBattery; });
        controller_ = std::make_shared<LockScreenWidgetController>(LockScreenWidgetServices{
            .signals = *uses_.signals,
            .workspace = *uses_.workspace,
            .observeScreens = observeScreenChanges,
            .hubs =
                {.media = *uses_.media, .timer = uses_.timers->hub(), .calendar = *uses_.calendar, .output = *output_},
            .sounds = *uses_.sounds,
            .appearance = *uses_.appearance,
            .panels = *uses_.panels,
            .wallClock = *platform.wallClock,
            .clock = *platform.timeSource,
            .frames = frameClock_,
            .mainExecutor = *platform.mainExecutor,
            .fileWriter = platform.fileWriter,
            .stateDirectory = platform.storage.stateFolder,
            .screenFrame = primaryScreenFrame,
            .perform = [weak = std::weak_ptr(uses_.dispatcher)](const HUDActionKind& action) {
                // An action performed after the dispatcher has gone is dropped. Actions sent from
                // here all carry the id "lock", whatever their kind.
                if (const auto dispatcher = weak.lock()) dispatcher->perform({.id = "lock", .kind = action});
            }});
        // From here the registry shares the controller with this component, so other components
        // can find it by its type.
        root.registry().provide<LockScreenWidgetController>(controller_);
    }

    void wire() override {
        const auto panes = root_.registry().lookup<SettingsPaneCatalogue>();
        // The catalogue is looked up, not required: without one the settings pane is left out and
        // the widget still runs.
        if (!panes) return;
        panes->add(SettingsTab::lockScreen,
                   [weak = std::weak_ptr(controller_), this](const SettingsPaneEnvironment& pane) {
                       // Runs when a pane is asked for, not during wire(). It reads root_,
                       // frameClock_ and output_ through `this`, so it may be called only while
                       // the component lives. The controller goes through a weak pointer, so the
                       // pane's function does not prolong its life, and lock() can hand the view a
                       // null.
                       const AppEnvironmentPlatform& platform = root_.platform();
                       return std::make_unique<LockScreenSettingsView>(
                           pane, weak.lock(),
                           LockMaterialPreviewServices{.wallClock = *platform.wallClock,
                                                       .clock = *platform.timeSource,
                                                       .frames = frameClock_,
                                                       .mainExecutor = *platform.mainExecutor,
                                                       .output = *output_});
                   });
    }
    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        // Passed on at each settings pass, even when the value is unchanged.
        controller_->setEnabled(document.general.lockScreenWidgetEnabled);
    }
    void start() override { controller_->start(); }
    void shutdown() override { controller_->stop(); }
    void fillDiagnostics(DiagnosticsExporter::Input& input) const override {
        // Two separate readings that can differ: the controller's own observable lock value, and
        // the state it gives as reported by the system. The installation advisor's component fills
        // lockSystemLocked too, so the component asked later sets the value that stays.
        input.lockLatchLocked = controller_->isScreenLocked().value();
        input.lockSystemLocked = controller_->reportedSystemLockState();
    }

private:
    // Declared before the controller, so that they go after it.
    LockScreenWidgetDependencies uses_;
    AppEnvironment& root_;
    // Nothing in this class writes to it, so it keeps its default value. It stands before output_
    // because that source may read it until it is destroyed.
    ObservableValue<SystemAudioControlState> noAudio_;
    std::unique_ptr<LockAudioOutputSource> output_;
    FrameClock frameClock_;
    // Must follow frameClock_: its initializer is given that clock, which has to be constructed by
    // then.
    FrameDriver frameDriver_{frameClock_};
    std::shared_ptr<LockScreenWidgetController> controller_;
};

}  // namespace

ComponentFactory lockScreenWidgetComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        // Whatever is taken with `require` must have been registered before this function runs, so
        // the components providing the hubs, the sounds, the appearance and the dispatcher come
        // earlier in the list. The system controls are taken with `lookup` and may be null, a case
        // the constructor handles.
        return std::make_shared<LockScreenWidgetComponent>(
            LockScreenWidgetDependencies{.signals = root.clients().obtain<DistributedSignalCenter>(),
                                         .workspace = root.clients().obtain<WorkspaceEventsClient>(),
                                         .panels = root.clients().obtain<OverlayPanelClient>(),
                                         .power = root.clients().obtain<PowerClient>(),
                                         .systemControls = root.registry().lookup<SystemControlService>(),
                                         .media = root.registry().require<const MediaHub>(),
                                         .timers = root.registry().require<TimerSource>(),
                                         .calendar = root.registry().require<const CalendarHub>(),
                                         .sounds = root.registry().require<FeedbackSoundService>(),
                                         .appearance = root.registry().require<AppearanceModel>(),
                                         .dispatcher = root.registry().require<ActionDispatcher>()},
            root);
    };
}

}  // namespace nimbrel
