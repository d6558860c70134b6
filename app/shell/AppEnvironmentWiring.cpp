// The root's own observers, installed with the components' wiring before anything starts, and the
// checks the callbacks share. Every callback holds the environment weakly and answers its fallback once
// it is gone.
#include "app/design/NotificationPauseModel.h"
#include "app/design/NotificationPolicies.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/FinishedTimerEvent.h"
#include "app/shell/TimerCompletionPresentationGate.h"
#include "app/shell/TimerSourceReader.h"

namespace nimbrel {

// A pause that starts ends a peek of a kind it suppresses; every change hands the router a new policy.
void AppEnvironment::installNotificationPauseHandling() {
    const auto pause = registry_.lookup<NotificationPauseModel>();
    if (!pause) {
        return;
    }
    notificationPauseObservation_ = pause->addChangeObserver([weakSelf = lifetime_.weak()] {
        const auto environment = weakSelf.get();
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
    presentationCheck_ = store_->addPresentationValidator([weakSelf = lifetime_.weak()](const HUDEvent& event) {
        const auto environment = weakSelf.get();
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
    if (event.sourceID() != SourceID::timer()) {
        return true;
    }
    const auto timer = registry_.lookup<TimerSourceReader>();
    if (!isFinishedTimer(event)) {
        // The countdown shows only while its timer runs or is paused: its events are withdrawn from the
        // router when the timer ends, and one still on its way to the router then is refused here.
        return timer && timer->isCounting();
    }
    // A finished countdown is shown only while timer actions are available and it is the timer
    // source's current completion; the presentation gate then says whether its delivery is still wanted.
    if (!timerActionsAvailable() || !timer->isFinished() ||
        event.semanticKey() != finishedTimerSemanticKey(timer->completionRevision())) {
        return false;
    }
    const auto gate = registry_.lookup<TimerCompletionPresentationGate>();
    return !gate || gate->allows(event.semanticKey());
}

bool AppEnvironment::timerActionsAvailable() const {
    const auto timer = registry_.lookup<TimerSourceReader>();
    return document().sources.timerEnabled && timer && timer->isSourceEnabled() && !safeMode_.value() &&
           !isShuttingDown_;
}

}  // namespace nimbrel
