/*
 * Shows a media, timer or event card in an overlay panel while the session is locked. Lock
 * signals, workspace events and screen changes are passed to machine_, which answers with effects;
 * apply then carries these out on the content, the panel and the sounds. While the card is wanted,
 * a heartbeat asks the machine again, withdrawing or restoring the panel as the reported state
 * changes. Pointer input is a separate permission, recomputed at each presentation and checked
 * again at each click. start and stop may be repeated, and callbacks do nothing outside that span.
 */
#include "app/lock/LockScreenWidgetController.h"

#include <QPainterPath>
#include <QString>

#include "app/design/AppearanceModel.h"
#include "app/design/LockGlassCardSurface.h"
#include "app/design/PeriodicTickSource.h"
#include "app/lock/LockGlanceView.h"
#include "app/services/FeedbackSoundService.h"
#include "app/sources/MediaHub.h"
#include "core/lock/LockHeartbeatState.h"
#include "core/lock/LockWidgetLayout.h"
#include "platform/AppLogger.h"
#include "platform/overlay/OverlayPanel.h"
#include "platform/overlay/OverlayPanelClient.h"
#include "platform/signals/DistributedSignalObservation.h"

namespace nimbrel {

namespace {

// The system lock state is read again at this interval, so a change that came without a signal
// waits at most about one period to be noticed.
constexpr Duration heartbeatPeriod = Duration::milliseconds(750);

// Keeps "not known" apart from "false" in the log, since the two can lead to different decisions.
QString stateText(std::optional<bool> state) {
    if (!state) return QStringLiteral("unknown");
    return *state ? QStringLiteral("true") : QStringLiteral("false");
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The card's outline in its panel, which stands exactly on the card, in the panel's own coordinates; none
// while the card has nothing to show, so that nothing of the panel is seen and what lies beneath stays in view.
QPainterPath cardOutline(const Rect& panel, LockScreenWidgetSize size, bool hasContent) {
    if (!hasContent) return {};
    return LockGlassCardSurface::cardShape(QRectF(0, 0, panel.width, panel.height),
                                           LockWidgetLayout::cornerRadius(size));
}

// Shuffle is left out because performLockMediaAction sets a further condition for it.
bool isTransportAction(HUDActionKind::Case kind) {
    return kind == HUDActionKind::Case::mediaPlayPause || kind == HUDActionKind::Case::mediaNextTrack ||
           kind == HUDActionKind::Case::mediaPreviousTrack;
}

}  // namespace

// placementReport_ is built from services_, not from the parameter, which has been moved from by
// then. This needs services_ to be declared before placementReport_.
LockScreenWidgetController::LockScreenWidgetController(LockScreenWidgetServices services)
    : services_(std::move(services)), placementReport_(services_.stateDirectory, services_.fileWriter) {}

LockScreenWidgetController::~LockScreenWidgetController() {
    stop();
}

// The flag is set before anything is observed because every handler checks it. A session that is
// already locked sends no new lock signal, so the last step reads the state and runs the normal
// lock path with the source "startup".
void LockScreenWidgetController::start() {
    if (isStarted_) return;
    isStarted_ = true;
    observe(DistributedSignal::screenIsLocked, [this] { handleLockStateChange(true, "screenIsLocked"); });
    observe(DistributedSignal::screenIsUnlocked, [this] { handleLockStateChange(false, "screenIsUnlocked"); });
    // The lock UI appearing counts as a lock, but its disappearing is only logged: it can go away
    // while the session is still locked. The latch waits for screenIsUnlocked.
    observe(DistributedSignal::screenLockUIIsShown, [this] { handleLockStateChange(true, "screenLockUIIsShown"); });
    observe(DistributedSignal::screenLockUIIsHidden, [this] {
        if (machine_.isLatched()) {
            AppLogger::windowing().notice(
                QStringLiteral("transient lock UI hidden signal ignored; awaiting authoritative unlock"));
        }
    });
    // The screensaver does not say whether the session is locked, so both signals only make the
    // machine judge the present state again.
    observe(DistributedSignal::screensaverDidStart, [this] { handleCompositionChange("screensaver.didstart"); });
    observe(DistributedSignal::screensaverDidStop, [this] { handleCompositionChange("screensaver.didstop"); });
    workspaceObservation_ = services_.workspace.observe([this](WorkspaceEvent event) {
        if (isStarted_) handleWorkspaceEvent(event);
    });
    screenObservation_ = services_.observeScreens([this] {
        if (isStarted_) handleScreensChanged();
    });
    // The card's panel is made when the card is first presented, not before: a lock at start presents it.
    if (reportedSystemLockState() == true) handleLockStateChange(true, "startup");
}

// Clearing the flag first turns any callback that still arrives into a no-op. Afterwards nothing
// observes, ticks or shows, and start can be called again.
void LockScreenWidgetController::stop() {
    if (!isStarted_) return;
    isStarted_ = false;
    for (const auto& observation : observations_)
        observation->invalidate();
    observations_.clear();
    workspaceObservation_.reset();
    screenObservation_.reset();
    machine_.stop();
    latched_.set(false);
    // The panel goes before the content is cleared. Its observers would otherwise answer the
    // clearing by realigning a panel that is about to be destroyed.
    shutDownPanel();
    content_.clear();
    services_.sounds.silence();
}

void LockScreenWidgetController::setEnabled(bool enabled) {
    // The machine is told even before start, so the choice is already known when start runs. Only
    // the effects are dropped then, as there is nothing yet to carry them out on.
    const LockWidgetEffects effects = machine_.setEnabled(enabled, reportedSystemLockState());
    if (!isStarted_) return;
    apply(effects);
}

// Empty means the state is not known. Callers compare with == true, which is false for empty; a
// plain if would test only whether a value is present and would take a known "unlocked" for
// locked.
std::optional<bool> LockScreenWidgetController::reportedSystemLockState() const {
    return services_.signals.sessionLockReading().isScreenLocked;
}

void LockScreenWidgetController::observe(DistributedSignal signal, std::function<void()> handler) {
    // The started check is added here once for all signals, so the handlers passed in need none of
    // their own.
    observations_.push_back(
        std::make_unique<DistributedSignalObservation>(services_.signals, signal, [this, handler = std::move(handler)] {
            if (isStarted_) handler();
        }));
}

void LockScreenWidgetController::handleLockStateChange(bool locked, const char* source) {
    const std::optional<bool> system = reportedSystemLockState();
    AppLogger::windowing().notice(
        QStringLiteral("lock signal source=%1 requested=%2 previous=%3 system=%4")
            .arg(QString::fromLatin1(source), boolText(locked), boolText(machine_.isLatched()), stateText(system)));
    // Read before the machine runs, because lockStateChanged may alter the latch. The request and
    // the outcome are logged separately: a repeated lock signal logs the request but no state
    // change.
    const bool wasLatched = machine_.isLatched();
    apply(machine_.lockStateChanged(locked, system));
    if (machine_.isLatched() != wasLatched) {
        AppLogger::windowing().notice(QStringLiteral("screen lock state: %1").arg(boolText(machine_.isLatched())));
    }
}

void LockScreenWidgetController::handleCompositionChange(const char* reason) {
    // Refreshing comes first so that the log line describes the state after the hint.
    refresh();
    AppLogger::windowing().notice(QStringLiteral("lock composition hint reason=%1 latch=%2 present=%3")
                                      .arg(QString::fromLatin1(reason), boolText(machine_.isLatched()),
                                           boolText(machine_.shouldPresentCard(reportedSystemLockState()))));
}

void LockScreenWidgetController::handleWorkspaceEvent(WorkspaceEvent event) {
    const std::optional<bool> system = reportedSystemLockState();
    switch (event) {
    case WorkspaceEvent::sessionDidBecomeActive:
    case WorkspaceEvent::sessionDidResignActive: {
        const bool active = event == WorkspaceEvent::sessionDidBecomeActive;
        AppLogger::windowing().notice(
            QStringLiteral("workspace session active=%1 system=%2").arg(boolText(active), stateText(system)));
        // Losing the active session while the system reports a lock is handled as a lock signal.
        // With an unlocked or unknown state it is only a session change, as when another user's
        // session comes to the front.
        if (!active && system == true) {
            handleLockStateChange(true, "workspace.sessionResigned");
        } else {
            apply(machine_.sessionChanged(active, system));
        }
        break;
    }
    case WorkspaceEvent::didWake:
        // Waking an unlocked session needs no card, so the machine is not asked.
        if (!machine_.isLatched()) break;
        apply(machine_.woke(system));
        AppLogger::windowing().notice(QStringLiteral("wake while locked; lock widget reasserted"));
        break;
    case WorkspaceEvent::applicationActivated:
    case WorkspaceEvent::activeSpaceChanged:
        break;
    }
}

void LockScreenWidgetController::handleScreensChanged() {
    // The panel is moved even when unlatched, so a hidden one already stands correctly for the
    // next lock. The machine is asked again only while latched.
    realignPanel();
    if (machine_.isLatched()) refresh();
}

void LockScreenWidgetController::refresh() {
    apply(machine_.refresh(reportedSystemLockState()));
}

// The order matters. The latch is published first, then the content is settled, because the
// panel's frame and outline are computed from it, and the cue comes last. Presenting before the
// capture would size the panel for the previous content.
void LockScreenWidgetController::apply(const LockWidgetEffects& effects) {
    latched_.set(machine_.isLatched());
    switch (effects.content) {
    case LockWidgetEffects::Content::capture:
        content_.capture(services_.hubs, services_.wallClock.now());
        break;
    case LockWidgetEffects::Content::clear:
        content_.clear();
        break;
    case LockWidgetEffects::Content::keep:
        break;
    }
    switch (effects.panel) {
    case LockWidgetEffects::Panel::present:
        presentPanel(true);
        break;
    case LockWidgetEffects::Panel::hide:
        // keepHeartbeat separates a temporary withdrawal, after which the card may return, from a
        // real end.
        hidePanel(effects.keepHeartbeat);
        break;
    case LockWidgetEffects::Panel::unchanged:
        break;
    }
    if (effects.cue) {
        services_.sounds.play(*effects.cue == LockCue::lock ? FeedbackSoundCue::lock : FeedbackSoundCue::unlock);
    }
}

void LockScreenWidgetController::makePanel() {
    // Leaves panel_ null when the card is disabled or no screen is known. That is no error:
    // presentPanel gives up quietly, and the next presentation tries again.
    if (!isEnabled() || panel_) return;
    const std::optional<Rect> screen = services_.screenFrame();
    if (!screen) return;
    panel_ = services_.panels.createPanel(restingCard(*screen));
    // Above every window, a full-screen one too; only the card's outline shows and takes the pointer.
    panel_->applyFullscreenBehavior(true);
    applyOutline();
    // The view's transport callback holds this, so the panel must not outlive the controller;
    // stop, which the destructor calls, destroys it.
    panel_->setContentView(std::make_unique<LockGlanceView>(LockGlanceInputs{
        .content = content_,
        .card = {.appearance = services_.appearance,
                 .interaction = isInteractionEnabled(),
                 .media = services_.hubs.media,
                 .wallClock = services_.wallClock,
                 .clock = services_.clock,
                 .frames = services_.frames,
                 .mainExecutor = services_.mainExecutor,
                 .onTransport = [this](const HUDActionKind& action) { performLockMediaAction(action); }}}));
    // Stays hidden until presentPanel has brought content, frame and input mode up to date.
    panel_->orderOut();
    // Frame and outline depend on the card size setting and on the content, so a change of either
    // realigns the panel. These observers live as long as the panel and are dropped with it in
    // shutDownPanel.
    panelObservations_.push_back(
        services_.appearance.lockScreenWidgetSize().addObserver([this](const auto&) { realignPanel(); }));
    panelObservations_.push_back(content_.content().addObserver([this](const auto&) { realignPanel(); }));
    AppLogger::windowing().notice(QStringLiteral("lock widget prewarmed isolatedSpace=false"));
}

// Runs for a new presentation and, with recordPresentation false, on heartbeats, which would
// otherwise record and log the same placement every 750 ms. Ordering to the front comes after the
// layout and input updates, so the card does not appear in an old place or with an old permission.
void LockScreenWidgetController::presentPanel(bool recordPresentation) {
    makePanel();
    if (!panel_) return;
    content_.refreshPreservingExisting(services_.hubs, services_.wallClock.now());
    realignPanel();
    updateInteractionPolicy();
    if (recordPresentation) recordPlacement();
    panel_->orderFront();
    if (recordPresentation) {
        AppLogger::windowing().notice(
            QStringLiteral("lock widget presentation requested isolatedSpace=false content=%1")
                .arg(QString::fromLatin1(contentKindName(content_.content().value()))));
    }
    // Started only if absent. On a heartbeat this runs inside the tick's own callback, and a
    // restart would replace the source that is calling.
    if (!heartbeat_) startHeartbeat();
}

void LockScreenWidgetController::hidePanel(bool keepHeartbeat) {
    // Input is withdrawn before the panel leaves the screen. The panel itself is kept, so the next
    // presentation can reuse it.
    interactionEnabled_.set(false);
    if (keepHeartbeat) {
        // With the card hidden but the latch still set, the ticks are what can bring it back.
        if (!heartbeat_) startHeartbeat();
    } else {
        heartbeat_.reset();
    }
    if (panel_) {
        panel_->setInteractionMode(OverlayPanel::InteractionMode::passive);
        panel_->orderOut();
    }
}

void LockScreenWidgetController::realignPanel() {
    const std::optional<Rect> screen = services_.screenFrame();
    if (!panel_ || !screen) return;
    const Rect frame = restingCard(*screen);
    // An unchanged frame is not set again, but the outline is always renewed: the content can
    // vanish, which needs an empty outline, while the frame stays equal.
    if (panel_->frame() != frame) panel_->setFrame(frame);
    applyOutline();
}

void LockScreenWidgetController::applyOutline() {
    // Needs a panel; both callers make sure of one first.
    panel_->setOutline(cardOutline(panel_->frame(), services_.appearance.lockScreenWidgetSize().value(),
                                   content_.content().value().has_value()));
}

Rect LockScreenWidgetController::restingCard(const Rect& screen) const {
    return LockWidgetLayout::frame(screen, contentKind(content_.content().value()),
                                   services_.appearance.lockScreenWidgetSize().value());
}

void LockScreenWidgetController::shutDownPanel() {
    // Hiding first also ends the heartbeat, and the observers go next, so neither can reach the
    // panel while it is being destroyed.
    hidePanel(false);
    panelObservations_.clear();
    panel_.reset();
}

void LockScreenWidgetController::recordPlacement() {
    // Without a screen nothing is recorded. The panel is not checked here because presentPanel has
    // already done so.
    if (const std::optional<Rect> screen = services_.screenFrame()) placementReport_.record(*screen, panel_->frame());
}

bool LockScreenWidgetController::hasSafeInputGeometry() const {
    const std::optional<Rect> screen = services_.screenFrame();
    // True also guarantees that panel_ is set, which performLockMediaAction relies on.
    return panel_ && screen && LockWidgetLayout::permitsPointerInput(*screen, panel_->frame());
}

const LockMediaSnapshot* LockScreenWidgetController::shownMedia() const {
    const std::optional<LockScreenContent>& content = content_.content().value();
    // Null both for no content and for a timer or event card. The pointer leads into the current
    // content value, so use it at once and do not keep it across a content change.
    return content ? std::get_if<LockMediaSnapshot>(&*content) : nullptr;
}

bool LockScreenWidgetController::cardShowsLiveTrack() const {
    const LockMediaSnapshot* shown = shownMedia();
    const std::optional<MediaContent>& playing = services_.hubs.media.content().value();
    // The card shows a snapshot while the hub may have moved on, so a click could otherwise act on
    // a track the user does not see. Track key and provider must both match: the same key from
    // another provider does not count.
    return shown && LockContentRules::isLiveMedia(playing) && playing->trackKey == shown->content.trackKey &&
           playing->provider == shown->content.provider;
}

void LockScreenWidgetController::updateInteractionPolicy() {
    // All conditions must hold, and an unknown system state counts as a refusal. The one result
    // goes to both the card's controls and the panel's input mode, so the two agree.
    const bool allowed = hasSafeInputGeometry() && machine_.shouldPresentCard(reportedSystemLockState()) &&
                         reportedSystemLockState() == true && cardShowsLiveTrack();
    interactionEnabled_.set(allowed);
    if (panel_) {
        panel_->setInteractionMode(allowed ? OverlayPanel::InteractionMode::pointer
                                           : OverlayPanel::InteractionMode::passive);
    }
}

void LockScreenWidgetController::performLockMediaAction(const HUDActionKind& action) {
    // A click during a running media action is dropped, not queued.
    if (services_.hubs.media.actionPhase().value().phase == MediaHub::ActionPhase::Case::inProgress) return;
    // The permission is only as fresh as the last presentation or heartbeat, so the conditions are
    // tested again at the moment of the click. The order is needed too: the geometry check proves
    // the panel exists before its mode is read.
    if (!hasSafeInputGeometry() || panel_->interactionMode() != OverlayPanel::InteractionMode::pointer) return;
    if (!machine_.wantsHeartbeat() || reportedSystemLockState() != true || !cardShowsLiveTrack()) return;
    const std::optional<MediaContent>& playing = services_.hubs.media.content().value();
    const bool shuffles = action.kind() == HUDActionKind::Case::mediaToggleShuffle && playing->shuffleEnabled;
    // The final filter on the kind of action: whatever is neither transport nor a permitted
    // shuffle ends here without effect.
    if (isTransportAction(action.kind()) || shuffles) services_.perform(action);
}

void LockScreenWidgetController::startHeartbeat() {
    // Forgetting the last line makes the first beat of each new run log its state, even if it
    // equals the end of the previous run.
    lastHeartbeatDiagnostic_.reset();
    heartbeat_ = PeriodicTickSource::start(services_.clock, services_.mainExecutor, heartbeatPeriod, [this] {
        // Once the machine no longer wants ticks, the timer ends itself from its own callback and
        // returns at once.
        if (!machine_.wantsHeartbeat()) {
            heartbeat_.reset();
            return;
        }
        heartbeat();
    });
}

void LockScreenWidgetController::heartbeat() {
    // Only the panel part of the effects is used. Going past apply means a beat neither plays a
    // cue nor captures or clears content.
    const LockWidgetEffects effects = machine_.heartbeat(reportedSystemLockState());
    if (effects.panel == LockWidgetEffects::Panel::present) {
        presentPanel(false);
    } else {
        // Read before hiding, so the withdrawal is logged once, when the card really leaves, and
        // not on each later beat. Any answer other than present hides the card but keeps the
        // ticks.
        const bool wasVisible = panel_ && panel_->isOrderedIn();
        hidePanel(true);
        if (wasVisible) {
            AppLogger::windowing().notice(QStringLiteral("lock card withdrawn: shield is down while latch is locked"));
        }
    }
    reportHeartbeatTransition();
}

void LockScreenWidgetController::reportHeartbeatTransition() {
    const AppearanceModel& appearance = services_.appearance;
    const std::string line = LockHeartbeatState{.latch = machine_.isLatched(),
                                                .system = reportedSystemLockState(),
                                                .veto = machine_.isVetoed(),
                                                .content = contentKind(content_.content().value()),
                                                .panelVisible = panel_ && panel_->isOrderedIn(),
                                                .input = interactionEnabled_.value(),
                                                .materialPreference = appearance.lockScreenGlassStyle().value(),
                                                .frost = appearance.lockScreenGlassFrost().value(),
                                                .hasPanel = panel_ != nullptr,
                                                .reduceTransparency = appearance.reduceTransparency().value(),
                                                .size = appearance.lockScreenWidgetSize().value()}
                                 .line();
    // At 750 ms there are 80 beats a minute; comparing the whole line with the last one logs a
    // steady state once and each change as it is seen.
    if (line == lastHeartbeatDiagnostic_) return;
    lastHeartbeatDiagnostic_ = line;
    AppLogger::windowing().notice(QStringLiteral("lock heartbeat state %1").arg(QString::fromStdString(line)));
}

}  // namespace nimbrel
