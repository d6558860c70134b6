// The root's own observers, installed with the components' wiring before anything starts, and the
// checks the callbacks share. Every callback holds the environment weakly and answers its fallback once
// it is gone.
#include <variant>

#include "app/design/NotificationPauseModel.h"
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

// A pause that starts ends a peek of a kind it suppresses; every change hands the router a new policy.
void AppEnvironment::installNotificationPauseHandling() {
    const auto pause = registry_.lookup<NotificationPauseModel>();
    if (!pause) {
        return;
    }
    notificationPauseObservation_ = pause->addChangeObserver([weakSelf = weak_from_this()] {
        const auto environment = weakSelf.lock();
        if (!environment || environment->isShuttingDown_) {
            return;
        }
        HUDStore& store = *environment->store_;
        const auto& active = store.activeEvent().value();
        if (environment->islandNotificationsPaused() && store.mode().value().kind() == HUDMode::Kind::peek && active &&
            NotificationPausePolicy::suppressedKinds().contains(active->kind())) {
            store.dismissActiveEvent();
        }
        environment->pushRouterPolicy(environment->document().general.peekDurationSeconds);
    });
}

void AppEnvironment::installPresentationCheck() {
    presentationCheck_ = store_->addPresentationValidator([weakSelf = weak_from_this()](const HUDEvent& event) {
        const auto environment = weakSelf.lock();
        return environment && !environment->isShuttingDown_ && environment->allowsEventPresentation(event);
    });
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
