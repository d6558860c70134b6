#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/lock/LockPlacementReport.h"
#include "app/lock/LockScreenContentModel.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/display/Rect.h"
#include "core/events/HUDActionKind.h"
#include "core/lock/LockLatchStateMachine.h"
#include "core/time/TimeSource.h"
#include "core/time/WallClock.h"
#include "platform/signals/DistributedSignalCenter.h"
#include "platform/workspace/WorkspaceEventsClient.h"

namespace nimbrel {

class AppearanceModel;
class DistributedSignalObservation;
class Executor;
class FeedbackSoundService;
class FrameClock;
class OverlayPanel;
class OverlayPanelClient;
class PeriodicTickSource;

// What the lock-screen widget reads, plays through and shows itself with; all of it outlives the
// controller.
struct LockScreenWidgetServices {
    DistributedSignalCenter& signals;
    // The session becoming active or resigning, and the computer's wakes.
    WorkspaceEventsClient& workspace;
    // Calls the observer whenever a screen comes, goes or changes its geometry, until the handle goes.
    std::function<std::shared_ptr<void>(std::function<void()>)> observeScreens;
    LockContentHubs hubs;
    FeedbackSoundService& sounds;
    const AppearanceModel& appearance;
    OverlayPanelClient& panels;
    const WallClock& wallClock;
    TimeSource& clock;
    // The card's fades, hovers and level bars move on it.
    FrameClock& frames;
    Executor& mainExecutor;
    // Writes the card's placement report into the program's state folder.
    std::shared_ptr<BackgroundFileWriter> fileWriter;
    std::filesystem::path stateDirectory;
    // The primary screen's full frame in global points; nothing without a screen.
    std::function<std::optional<Rect>()> screenFrame;
    // Hands an action of the card's transport buttons to the action dispatcher.
    std::function<void(const HUDActionKind&)> perform;
};

// The lock-screen card: follows the session's lock and unlock signals into a latch (the lock cue when
// it turns on, the unlock cue when it turns off), captures the card's content when the screen locks,
// and shows the card in an override-redirect panel above other windows while the widget is enabled,
// the latch is set and the session does not say it is unlocked; with nothing to show, nothing of the panel
// is seen. While latched and enabled a heartbeat
// re-reads the session's lock state every 0.75 s, keeps the content current and re-asserts or withdraws
// the card, logging its state line when it changes (and again after each start of the heartbeat). The session resigning
// while locked counts as a lock; the session's return, a wake and a change of the screens re-check the card (a screen
// change re-places it first). A presentation that a lock or a re-check asks for records where the card stands in its
// placement report (LockPlacementReport), which is written when that changed. Transport buttons reach the dispatcher
// only through performLockMediaAction's gates. A screen locker that covers every window covers the card too. Main
// thread only.
class LockScreenWidgetController {
public:
    explicit LockScreenWidgetController(LockScreenWidgetServices services);
    ~LockScreenWidgetController();
    LockScreenWidgetController(const LockScreenWidgetController&) = delete;
    LockScreenWidgetController& operator=(const LockScreenWidgetController&) = delete;

    // Observes the signals and, when enabled, builds the hidden panel; a session that is already locked
    // counts as a lock. Doing it twice changes nothing.
    void start();
    // Back to the stopped state: no observers, no panel, no heartbeat, a clear latch without a cue, an
    // empty card and the playing cue silenced. It may start again.
    void stop();

    bool isEnabled() const { return machine_.isEnabled(); }
    // Every write, also of an equal value, refreshes (a started controller builds its panel first).
    void setEnabled(bool enabled);

    // The latch: set by a lock signal, cleared only by the unlock signal.
    ObservableReader<bool> isScreenLocked() const { return ObservableReader(latched_); }
    // The session's own report now; nothing when it cannot be read.
    std::optional<bool> reportedSystemLockState() const;
    const LockScreenContentModel& contentModel() const { return content_; }
    // Whether the card takes the pointer now (a media card at its resting place on a locked session).
    ObservableReader<bool> isInteractionEnabled() const { return ObservableReader(interactionEnabled_); }
    // The card's panel, once built.
    OverlayPanel* panel() const { return panel_.get(); }

    // A transport button's action: passed to the dispatcher only while no player command runs, the
    // card takes the pointer on a session that says it is locked, and the card still shows the track that
    // plays; only play/pause, next, previous and (when the player reports it) shuffle pass.
    void performLockMediaAction(const HUDActionKind& action);

private:
    void handleLockStateChange(bool locked, const char* source);
    void handleCompositionChange(const char* reason);
    void handleWorkspaceEvent(WorkspaceEvent event);
    void handleScreensChanged();
    void apply(const LockWidgetEffects& effects);
    void refresh();
    void observe(DistributedSignal signal, std::function<void()> handler);

    // Makes the card's panel and its view, once, at the card's first presentation.
    void makePanel();
    void presentPanel(bool recordPresentation);
    void hidePanel(bool keepHeartbeat);
    void realignPanel();
    // Cuts the panel to the card's shape, or to nothing while the card has nothing to show.
    void applyOutline();
    // The card's frame at its resting place on `screen` for the content and widget size now.
    Rect restingCard(const Rect& screen) const;
    void shutDownPanel();
    void recordPlacement();
    void updateInteractionPolicy();
    bool hasSafeInputGeometry() const;
    const LockMediaSnapshot* shownMedia() const;
    // The card shows media, and it is the track the player has live now.
    bool cardShowsLiveTrack() const;
    void startHeartbeat();
    void heartbeat();
    // Logs the heartbeat's state line when it differs from the last one logged.
    void reportHeartbeatTransition();

    LockScreenWidgetServices services_;
    LockLatchStateMachine machine_;
    LockScreenContentModel content_;
    ObservableValue<bool> latched_{false};
    ObservableValue<bool> interactionEnabled_{false};
    bool isStarted_ = false;
    std::unique_ptr<OverlayPanel> panel_;
    std::shared_ptr<PeriodicTickSource> heartbeat_;
    std::optional<std::string> lastHeartbeatDiagnostic_;
    std::vector<std::unique_ptr<DistributedSignalObservation>> observations_;
    Subscription workspaceObservation_;
    std::shared_ptr<void> screenObservation_;
    std::vector<Subscription> panelObservations_;
    LockPlacementReport placementReport_;
};

}  // namespace nimbrel
