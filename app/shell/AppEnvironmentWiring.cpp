// The callbacks between the components, installed once before any of them starts, and the checks
// they share. Every callback holds the environment weakly and answers its fallback once it is gone.
#include <variant>

#include "app/design/NotificationPolicies.h"
#include "app/shell/AppEnvironment.h"
#include "core/events/TimerContent.h"

namespace nimbrel {

namespace {

bool isFinishedTimer(const HUDEvent& event) {
    const auto* timer = std::get_if<TimerContent>(&event.content());
    return timer != nullptr && timer->phase == TimerContent::Phase::finished;
}

}  // namespace

void AppEnvironment::wire() {
    const std::weak_ptr<AppEnvironment> weakSelf = weak_from_this();
    // The update installer's UI check and preparation (a settings flush) and the release announcement
    // coordinator are installed here.
    installNotificationPauseHandling();
    installPresentationChecks();
    dispatcher_.store = store_;
    // The power, Bluetooth audio and Focus sources get the alert-sound service here.
    // The dispatcher gets the timer source here.
    dispatcher_.timerActionsAllowed = [weakSelf] {
        const auto environment = weakSelf.lock();
        return environment && environment->timerActionsAvailable();
    };
    // Installed here once their targets exist: the dispatcher's media source, volume source and
    // system controls; completing to-dos and opening the to-do application; opening the settings
    // window (on a tab or the last one shown); asking for calendar access, creating calendar events
    // and clearing their state; refreshing to-dos; and opening the system settings.
    store_->setOnUserExpanded([weakSelf] {
        const auto environment = weakSelf.lock();
        if (!environment) {
            return;
        }
        if (environment->store_->activeEvent().value()) {
            environment->navigation_.selectPage(HUDPage::now);
        }
        // Here the calendar source reloads, the to-dos refresh quietly and the expansion haptic is armed.
    });
    // Installed here once their owners exist: the expansion-settled and pointer-arrival haptics; the
    // file shelf's outbound-drag and open-panel callbacks; the hot key (remembering the frontmost
    // application, then toggling the island) with the store's focus return to that application; the
    // timer-completion coordinator and the timer source's finished-event callback; and the mode
    // observer that tells the media source whether the island is interactive.
    settings_->setOnChange([weakSelf](const SettingsSchema& document) {
        if (const auto environment = weakSelf.lock()) {
            environment->applySettings(document);
        }
    });
    // The content sources are registered with the source coordinator here: volume, power and
    // connectivity keeping their live status, then timer, media, Bluetooth audio, calendar, to-dos
    // and Focus. Then the permission centre gets its calendar-access handler and status callback.
}

void AppEnvironment::installNotificationPauseHandling() {
    const std::weak_ptr<AppEnvironment> weakSelf = weak_from_this();
    notificationPauseObservation_ = notificationPause_.addChangeObserver([weakSelf] {
        const auto environment = weakSelf.lock();
        if (!environment || environment->isShuttingDown_) {
            return;
        }
        // The automatic-cue gates are applied here for the current source settings.
        HUDStore& store = *environment->store_;
        const auto& active = store.activeEvent().value();
        if (environment->islandNotificationsPaused() && store.mode().value().kind() == HUDMode::Kind::peek && active
            && NotificationPausePolicy::suppressedKinds().contains(active->kind())) {
            store.dismissActiveEvent();
        }
        environment->pushRouterPolicy(environment->document().general.peekDurationSeconds);
        // When the pause has ended, the last release found is offered to the announcement again here.
    });
}

void AppEnvironment::installPresentationChecks() {
    const std::weak_ptr<AppEnvironment> weakSelf = weak_from_this();
    // The release announcement's own check comes first, once it exists.
    presentationCheck_ = store_->addPresentationValidator([weakSelf](const HUDEvent& event) {
        const auto environment = weakSelf.lock();
        return environment && !environment->isShuttingDown_ && environment->allowsEventPresentation(event);
    });
    // The source coordinator's presentation filter answers allowsEventPresentation here.
}

bool AppEnvironment::allowsEventPresentation(const HUDEvent& event) const {
    if (isShuttingDown_) {
        return false;
    }
    const PresentationPolicy policy = presentationPolicy(document().general.peekDurationSeconds);
    if (!policy.hudEnabled || policy.suppresses(event)) {
        return false;
    }
    if (event.sourceID() != SourceID::timer() || !isFinishedTimer(event)) {
        return true;
    }
    // A finished countdown is shown only while timer actions are available and it is the timer
    // source's current completion: its hub in phase finished, the key "timer.finished." + the
    // completion revision, and the presentation gate's check. No timer source runs yet.
    return false;
}

bool AppEnvironment::timerActionsAvailable() const {
    // Also needs the timer hub to report its source running; no timer source runs yet.
    return false;
}

}  // namespace nimbrel
