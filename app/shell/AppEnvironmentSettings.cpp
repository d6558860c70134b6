// How the settings reach the running system: cheap settings at once, expensive ones after a quiet
// period and only when they changed, and the router's policy rebuilt whole under a growing revision.
#include <utility>

#include "app/design/NotificationPolicies.h"
#include "app/shell/AppEnvironment.h"
#include "core/settings/SystemTransientPresentationPolicy.h"

namespace nimbrel {

namespace {

Duration peekDuration(double seconds) {
    return Duration::fromSeconds(seconds).value_or(Duration::milliseconds(2500));
}

// The router hears of an edit only when the peek time, the alert profile or the set of kinds whose
// source is switched off changed.
bool routerMustHear(const std::optional<SettingsSchema>& last, const SettingsSchema& document) {
    return !last || last->general.peekDurationSeconds != document.general.peekDurationSeconds
           || last->notifications.systemIntegration != document.notifications.systemIntegration
           || NotificationRoutingPolicy::suppressedKinds(last->sources)
                  != NotificationRoutingPolicy::suppressedKinds(document.sources);
}

}  // namespace

void AppEnvironment::applySettings(const SettingsSchema& document) {
    affinity_.check();
    if (isShuttingDown_) {
        return;
    }
    // The source coordinator's wanted notification sources are set here from document.sources.
    if (routerMustHear(lastImmediateSettingsApplied_, document)) {
        const double peekSeconds = document.general.peekDurationSeconds;
        const auto& active = store_->activeEvent().value();
        if (store_->mode().value().kind() == HUDMode::Kind::peek && active
            && presentationPolicy(peekSeconds).suppresses(*active)) {
            store_->dismissActiveEvent();
        }
        pushRouterPolicy(peekSeconds);
    }
    lastImmediateSettingsApplied_ = document;

    store_->applySettings({
        .basePeekDuration = peekDuration(document.general.peekDurationSeconds),
        .extendedTimeouts = document.accessibility.extendedTimeouts,
        .idleContent = document.general.idleContent,
        .keyboardModePreferred = document.accessibility.keyboardModePreferred,
        .expandOnHover = document.general.expandOnHover,
        .peekDurationOverrides = document.notifications.peekDurationsByKind(),
    });
    preferences_.apply(document);
    // The power, Bluetooth audio and Focus sources take their notification settings here, and the
    // automatic-cue gates of the power, Bluetooth audio, Focus and calendar sources are set.
    appearance_.applySettings(document.appearance);
    // Applied here once their receivers exist: haptics, lock-screen sounds, the shelf's removal after
    // drag-out, the clipboard history (off in safe mode), the media and calendar activity settings and
    // the calendar's automatic cues, the media providers, the lock-screen widget, and the login item.
    scheduleExpensiveSettingsApply();
}

void AppEnvironment::scheduleExpensiveSettingsApply() {
    affinity_.check();
    if (!lastExpensiveSettingsApplied_) {
        applyExpensiveSettings(document());
        return;
    }
    pendingExpensiveSettingsTask_ = spawn(runExpensiveSettingsAfterDelay(weak_from_this(), *platform_.timeSource));
}

Task AppEnvironment::runExpensiveSettingsAfterDelay(std::weak_ptr<AppEnvironment> owner, TimeSource& clock) {
    co_await clock.sleepFor(expensiveSettingsDelay);
    const auto environment = owner.lock();
    if (!environment) {
        co_return;
    }
    environment->pendingExpensiveSettingsTask_.detach();
    environment->applyExpensiveSettings(environment->document());
}

void AppEnvironment::applyExpensiveSettings(const SettingsSchema& document) {
    affinity_.check();
    const std::optional<SettingsSchema> previous = std::exchange(lastExpensiveSettingsApplied_, document);
    // The calendar source takes its look-ahead, lead time and excluded calendars here on every run,
    // and the hot key is registered again when it changed or the last registration failed.
    if (!previous || previous->displays != document.displays
        || previous->appearance.sizeScale != document.appearance.sizeScale) {
        rebuildIsland();
    }
    // Unless in safe mode, the source coordinator publishes the wanted sources and reconciles here
    // when document.sources changed.
}

PresentationPolicy AppEnvironment::presentationPolicy(double peekSeconds) const {
    const SettingsSchema& settings = document();
    const SystemIntegrationSettings& integration = settings.notifications.systemIntegration;
    PresentationPolicy policy = PresentationPolicy::defaultPolicy();
    policy.hudEnabled = hudRuntimeEnabled_.value();
    policy.defaultPeekDuration = peekDuration(peekSeconds);
    policy.suppressedKinds = SystemTransientPresentationPolicy::suppressedKinds(macOSMajorVersion_, integration);
    const auto switchedOff = NotificationRoutingPolicy::suppressedKinds(settings.sources);
    policy.suppressedKinds.insert(switchedOff.begin(), switchedOff.end());
    if (islandNotificationsPaused()) {
        const auto& paused = NotificationPausePolicy::suppressedKinds();
        policy.suppressedKinds.insert(paused.begin(), paused.end());
    }
    policy.suppressHeadphoneConnections = SystemTransientPresentationPolicy::suppressesHeadphoneConnections(integration);
    return policy;
}

void AppEnvironment::pushRouterPolicy(double peekSeconds) {
    affinity_.check();
    if (isShuttingDown_) {
        return;
    }
    ++routerPolicyRevision_;
    // Replacing the handle cancels an overtaken hand-over that has not reached the router yet.
    pendingRouterPolicyTask_ = spawn(handOverPolicy(router_, presentationPolicy(peekSeconds), routerPolicyRevision_));
}

Task AppEnvironment::handOverPolicy(SerialEventRouter router, PresentationPolicy policy, std::uint64_t revision) {
    auto request = router.updatePolicy(std::move(policy), revision);
    co_await request;
}

bool AppEnvironment::islandNotificationsPaused() const { return notificationPause_.isPaused(); }

}  // namespace nimbrel
