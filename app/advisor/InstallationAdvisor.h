#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/advisor/InstallationReminder.h"
#include "app/shell/DiagnosticsExporterInput.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/Task.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/time/Duration.h"
#include "core/time/TimeSource.h"
#include "platform/signals/DistributedSignalObservation.h"
#include "platform/workspace/WorkspaceEventsClient.h"

namespace nimbrel {

// Reminds the person, once a run, that the program lies outside the system's program folders, unless
// they silenced the reminder for good. The window shows only while the session is on the console and its
// screen unlocked: a lock, the lock screen or a switched session hides it, and an unlock, the session's
// return or a wake brings it back (a few attempts a short while apart). The reminder ends for the run at
// the person's first answer. While the welcome window is on screen the reminder waits, and it comes once the
// welcome closes, over what its closing opened.
// Every task, observer and action carries the generation it was made in and does nothing once that is
// past. Main thread only.
class InstallationAdvisor final {
public:
    struct Routes {
        std::function<DiagnosticsExporter::InstallationKind()> installationKind;
        std::function<SessionLockReading()> sessionState;
        // Whether the person chose "Don't Show Again", and storing that choice.
        std::function<bool()> isSuppressed;
        std::function<void(bool)> setSuppressed;
        // Observes one of the session's lock signals until the observation is invalidated or goes.
        std::function<std::unique_ptr<DistributedSignalObservation>(DistributedSignal, std::function<void()>)>
            observeDistributed;
        // Calls the observer at each workspace event until the subscription goes.
        std::function<Subscription(std::function<void(WorkspaceEvent)>)> observeWorkspace;
        // Whether the welcome window is on screen, and a call after each time it closes, once what its closing
        // opened is shown: the reminder waits for it, so as not to open beneath it.
        std::function<bool()> welcomeIsShowing;
        std::function<Subscription(std::function<void()>)> observeWelcomeClosed;
    };

    static constexpr Duration defaultPresentationDelay = Duration::milliseconds(900);
    static constexpr Duration defaultRetryDelay = Duration::milliseconds(250);
    static constexpr int defaultRetryCount = 8;

    // `timeSource` and `presenter` outlive the advisor.
    InstallationAdvisor(TimeSource& timeSource, InstallationReminderPresenting& presenter, Routes routes,
                        Duration presentationDelay = defaultPresentationDelay, Duration retryDelay = defaultRetryDelay,
                        int retryCount = defaultRetryCount);
    InstallationAdvisor(const InstallationAdvisor&) = delete;
    InstallationAdvisor& operator=(const InstallationAdvisor&) = delete;

    void start();
    void stop();

    bool isReminderPending() const { return reminderPending_; }
    bool isResolvedForRun() const { return resolvedForRun_; }

private:
    static Task presentAfterDelay(WeakReference<InstallationAdvisor> owner, TimeSource& time, Duration delay,
                                  std::uint64_t generation);
    static Task retryPresentation(WeakReference<InstallationAdvisor> owner, TimeSource& time, Duration delay,
                                  int attempts, std::uint64_t generation);

    bool presentIfSafe(std::uint64_t generation);
    void act(InstallationReminderAction action, std::uint64_t generation, std::uint64_t actionGeneration);
    void resolveForRun();
    void handleSessionBecameUnsafe();
    void scheduleUnlockRetries();
    void installObservers();
    // Runs `handler` on this advisor while it exists, is started and `generation` is its own.
    std::function<void()> whileCurrent(std::uint64_t generation, void (InstallationAdvisor::*handler)());
    void lockSignalled();
    void unlockSignalled();
    void retryIfPending();

    TimeSource& timeSource_;
    InstallationReminderPresenting& presenter_;
    Routes routes_;
    Duration presentationDelay_;
    Duration retryDelay_;
    int retryCount_;
    bool reminderPending_ = false;
    bool resolvedForRun_ = false;
    bool started_ = false;
    bool lockTransitionActive_ = false;
    std::uint64_t lifecycleGeneration_ = 0;
    std::uint64_t actionGeneration_ = 0;
    TaskHandle presentationTask_;
    TaskHandle retryTask_;
    std::vector<std::unique_ptr<DistributedSignalObservation>> distributedSignalObservations_;
    std::optional<Subscription> workspaceObservation_;
    Subscription welcomeObservation_;
    ThreadAffinity affinity_{"InstallationAdvisor"};
    LifetimeGuard<InstallationAdvisor> lifetime_{this, "InstallationAdvisor"};
};

}  // namespace nimbrel
