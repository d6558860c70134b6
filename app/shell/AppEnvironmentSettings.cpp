// How the settings reach the running system: cheap settings at once, expensive ones after a quiet
// period (each component acting only on what changed), and the router's policy rebuilt whole under a
// growing revision.
#include <utility>

#include "app/design/NotificationPauseModel.h"
#include "app/design/NotificationPolicies.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/ComponentOrders.h"
#include "app/shell/EffectivePeekDuration.h"
#include "core/settings/SystemTransientPresentationPolicy.h"

namespace nimbrel {

namespace {

// The router hears of an edit only when the peek time, the alert profile or the set of kinds whose
// source is switched off changed.
bool routerMustHear(const std::optional<SettingsSchema>& last, const SettingsSchema& document) {
    // With no earlier document the first test is true and ends the expression, so the start always
    // hands over a policy and the later reads of last are valid. The suppressed sets are compared
    // rather than the source settings, so an edit to those that leaves the set unchanged does not
    // count.
    return !last || last->general.peekDurationSeconds != document.general.peekDurationSeconds ||
           last->notifications.systemIntegration != document.notifications.systemIntegration ||
           NotificationRoutingPolicy::suppressedKinds(last->sources) !=
               NotificationRoutingPolicy::suppressedKinds(document.sources);
}

}  // namespace

void AppEnvironment::applySettings(const SettingsSchema& document) {
    affinity_.check();
    // The settings component shuts down after the router step, so an edit arriving in between must
    // not restart a stage or be recorded as applied.
    if (isShuttingDown_) {
        return;
    }
    // Records the new document and yields the old one in one step, before any component runs. At
    // start the result is empty, which tells components that nothing was applied before.
    const std::optional<SettingsSchema> previous = std::exchange(lastImmediateSettingsApplied_, document);
    runPhase(ComponentOrders::immediateSettingsOrder,
             [&](AppComponent& component) { component.applyImmediateSettings(document, previous); });
}

void AppEnvironment::handOverRouterPolicyIfNeeded(const SettingsSchema& document,
                                                  const std::optional<SettingsSchema>& previous) {
    if (!routerMustHear(previous, document)) {
        return;
    }
    // A peek the new policy would suppress ends at once.
    const double peekSeconds = document.general.peekDurationSeconds;
    // Only a peek is ended here; an event shown in another mode stays, even if the new policy
    // suppresses its kind.
    const auto& active = store_->activeEvent().value();
    if (store_->mode().value().kind() == HUDMode::Kind::peek && active &&
        presentationPolicy(peekSeconds).suppresses(*active)) {
        store_->dismissActiveEvent();
    }
    pushRouterPolicy(peekSeconds);
}

void AppEnvironment::scheduleExpensiveSettingsApply() {
    affinity_.check();
    // The first run is synchronous, so the expensive stage is complete before start() goes on to
    // the start phase.
    if (!lastExpensiveSettingsApplied_) {
        applyExpensiveSettings(document());
        return;
    }
    // Each edit replaces the waiting task and so restarts the delay: edits at 0 and at half a
    // delay give a single run, at one and a half delays.
    pendingExpensiveSettingsTask_ = spawn(runExpensiveSettingsAfterDelay(lifetime_.weak(), *platform_.timeSource));
}

// The weak reference is taken by value so that the coroutine's frame owns it across the sleep
// without keeping the root alive.
Task AppEnvironment::runExpensiveSettingsAfterDelay(WeakReference<AppEnvironment> owner, TimeSource& clock) {
    co_await clock.sleepFor(expensiveSettingsDelay);
    const auto environment = owner.get();
    if (!environment) {
        co_return;
    }
    // The handle names this very coroutine, so it is let go first; replacing or cancelling it from
    // within the stage would otherwise hit the run in progress.
    environment->pendingExpensiveSettingsTask_.detach();
    environment->applyExpensiveSettings(environment->document());
}

void AppEnvironment::applyExpensiveSettings(const SettingsSchema& document) {
    affinity_.check();
    // The comparison is with the last expensive run, not the last edit, so a value changed and
    // changed back within the quiet period counts as unchanged.
    const std::optional<SettingsSchema> previous = std::exchange(lastExpensiveSettingsApplied_, document);
    runPhase(ComponentOrders::expensiveSettingsOrder,
             [&](AppComponent& component) { component.applyExpensiveSettings(document, previous); });
}

PresentationPolicy AppEnvironment::presentationPolicy(double peekSeconds) const {
    const SettingsSchema& settings = document();
    const SystemIntegrationSettings& integration = settings.notifications.systemIntegration;
    PresentationPolicy policy = PresentationPolicy::defaultPolicy();
    policy.hudEnabled = hudRuntimeEnabled_.value();
    policy.defaultPeekDuration = peekDurationOfSettings(peekSeconds);
    // This assignment must come before the inserts below, which add to the set; the result is the
    // union of all three reasons to suppress a kind.
    policy.suppressedKinds = SystemTransientPresentationPolicy::suppressedKinds(desktopShowsVolumePopup_, integration);
    const auto switchedOff = NotificationRoutingPolicy::suppressedKinds(settings.sources);
    policy.suppressedKinds.insert(switchedOff.begin(), switchedOff.end());
    if (islandNotificationsPaused()) {
        const auto& paused = NotificationPausePolicy::suppressedKinds();
        policy.suppressedKinds.insert(paused.begin(), paused.end());
    }
    policy.suppressHeadphoneConnections =
        SystemTransientPresentationPolicy::suppressesHeadphoneConnections(integration);
    return policy;
}

void AppEnvironment::pushRouterPolicy(double peekSeconds) {
    affinity_.check();
    if (isShuttingDown_) {
        return;
    }
    // Raised for every hand-over, so a later policy carries a larger number than any before it.
    ++routerPolicyRevision_;
    // Replacing the handle cancels an overtaken hand-over that has not reached the router yet.
    pendingRouterPolicyTask_ = spawn(handOverPolicy(*router_, presentationPolicy(peekSeconds), routerPolicyRevision_));
}

void AppEnvironment::leaveRouterWithIslandOff() {
    // Under a revision that overtakes any pending hand-over.
    pendingRouterPolicyTask_.cancel();
    ++routerPolicyRevision_;
    PresentationPolicy finalPolicy = PresentationPolicy::defaultPolicy();
    finalPolicy.hudEnabled = false;
    // Detached so that no handle of the root can cancel this last hand-over.
    spawn(handOverPolicy(*router_, std::move(finalPolicy), routerPolicyRevision_)).detach();
}

// Router and policy are taken by value, so the coroutine does not depend on the root's members
// while it waits.
Task AppEnvironment::handOverPolicy(SerialEventRouter router, PresentationPolicy policy, std::uint64_t revision) {
    auto request = router.updatePolicy(std::move(policy), revision);
    co_await request;
}

bool AppEnvironment::islandNotificationsPaused() const {
    const auto pause = registry_.lookup<NotificationPauseModel>();
    // Without a pause model in the registry, notifications count as not paused.
    return pause && pause->isPaused();
}

}  // namespace nimbrel
