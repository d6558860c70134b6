/*
 * Decides when the installation reminder may be on screen and carries out the answer to it. start
 * reads the conditions once and, if a reminder is due, sets up the observers and a delayed first
 * attempt. That attempt and the later retries all go through presentIfSafe, which asks about the
 * session afresh each time. Signals that make the session unsafe hide the window but leave the
 * reminder pending, while an answer or a stored suppression resolves it until the next start. Two
 * counters sort out late calls: one for the start and stop cycle, one for the single presentation.
 */
#include "app/advisor/InstallationAdvisor.h"

#include <array>
#include <utility>

namespace nimbrel {

using DiagnosticsExporter::InstallationKind;

InstallationAdvisor::InstallationAdvisor(TimeSource& timeSource, InstallationReminderPresenting& presenter,
                                         Routes routes, Duration presentationDelay, Duration retryDelay, int retryCount)
    : timeSource_(timeSource),
      presenter_(presenter),
      routes_(std::move(routes)),
      presentationDelay_(presentationDelay),
      retryDelay_(retryDelay),
      retryCount_(retryCount) {}

void InstallationAdvisor::start() {
    affinity_.check();
    if (started_) {
        return;
    }
    resolvedForRun_ = false;
    started_ = true;
    ++lifecycleGeneration_;
    // A screen locked before the start sends no new lock signal, so the flag takes its first value
    // from the reading.
    lockTransitionActive_ = routes_.sessionState().isScreenLocked == true;
    reminderPending_ = routes_.installationKind() == InstallationKind::installedOutsideSystemPrefixes &&
                       !routes_.isSuppressed();
    // With nothing to remind of, the advisor counts as started but has no observers or tasks; a
    // further start does nothing until stop is called.
    if (!reminderPending_) {
        return;
    }
    installObservers();
    presentationTask_ =
        spawn(presentAfterDelay(lifetime_.weak(), timeSource_, presentationDelay_, lifecycleGeneration_));
}

void InstallationAdvisor::stop() {
    affinity_.check();
    if (!started_) {
        return;
    }
    started_ = false;
    // Moving the generation on turns callbacks already under way into no-ops, whatever becomes of
    // the handles dropped below.
    ++lifecycleGeneration_;
    presentationTask_ = {};
    retryTask_ = {};
    for (const auto& observation : distributedSignalObservations_) {
        observation->invalidate();
    }
    distributedSignalObservations_.clear();
    workspaceObservation_.reset();
    welcomeObservation_.reset();
    presenter_.orderOut();
    reminderPending_ = false;
    lockTransitionActive_ = false;
}

Task InstallationAdvisor::presentAfterDelay(WeakReference<InstallationAdvisor> owner, TimeSource& time, Duration delay,
                                            std::uint64_t generation) {
    co_await time.sleepFor(delay);
    if (const auto advisor = owner.get()) {
        advisor->presentIfSafe(generation);
    }
}

// Makes the first attempt at once and waits only between attempts: with the defaults, 8 attempts
// spread over 7 waits of 250 ms, or 1750 ms. The advisor is looked up again after each wait, since
// it may have gone meanwhile.
Task InstallationAdvisor::retryPresentation(WeakReference<InstallationAdvisor> owner, TimeSource& time, Duration delay,
                                            int attempts, std::uint64_t generation) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0) {
            co_await time.sleepFor(delay);
        }
        const auto advisor = owner.get();
        if (!advisor || advisor->presentIfSafe(generation)) {
            co_return;
        }
    }
}

// Returns true only when the reminder is on screen or has just been presented, which ends the
// retries; false lets them go on.
bool InstallationAdvisor::presentIfSafe(std::uint64_t generation) {
    affinity_.check();
    if (!started_ || generation != lifecycleGeneration_ || resolvedForRun_ || lockTransitionActive_ ||
        !reminderPending_) {
        return false;
    }
    // Asked again because the choice may have been stored since start read it.
    if (routes_.isSuppressed()) {
        resolveForRun();
        return false;
    }
    if (!isSafeForReminder(routes_.sessionState())) {
        presenter_.orderOut();
        return false;
    }
    // A visible window keeps its handler and its action generation, so its buttons go on working.
    if (presenter_.isVisible()) {
        return true;
    }
    if (routes_.welcomeIsShowing && routes_.welcomeIsShowing()) {
        return false;
    }
    // Each presentation gets its own number. If one is shown as 1, a lock moves the counter to 2
    // and the next showing takes 3, so an answer from the first no longer matches.
    const std::uint64_t actionGeneration = ++actionGeneration_;
    presenter_.present([weakSelf = lifetime_.weak(), generation, actionGeneration](InstallationReminderAction action) {
        if (const auto self = weakSelf.get()) {
            self->act(action, generation, actionGeneration);
        }
    });
    return true;
}

void InstallationAdvisor::act(InstallationReminderAction action, std::uint64_t generation,
                              std::uint64_t actionGeneration) {
    affinity_.check();
    if (!started_ || generation != lifecycleGeneration_ || actionGeneration != actionGeneration_ || resolvedForRun_ ||
        !reminderPending_) {
        return;
    }
    // An answer that arrives when the session is no longer safe is not counted: the window goes,
    // and the reminder stays pending for a later retry.
    if (!isSafeForReminder(routes_.sessionState())) {
        handleSessionBecameUnsafe();
        return;
    }
    // Only the secondary button is remembered beyond this run; the primary one and closing the
    // window just resolve it.
    if (action == InstallationReminderAction::secondary) {
        routes_.setSuppressed(true);
    }
    resolveForRun();
}

void InstallationAdvisor::resolveForRun() {
    reminderPending_ = false;
    resolvedForRun_ = true;
    presentationTask_ = {};
    retryTask_ = {};
    ++actionGeneration_;
    presenter_.orderOut();
}

// Leaves reminderPending_ set, which is what lets retryIfPending bring the reminder back.
void InstallationAdvisor::handleSessionBecameUnsafe() {
    if (!started_ || !reminderPending_ || resolvedForRun_) {
        return;
    }
    presentationTask_ = {};
    retryTask_ = {};
    // The hidden window's buttons no longer act.
    ++actionGeneration_;
    presenter_.orderOut();
}

void InstallationAdvisor::scheduleUnlockRetries() {
    // The new task takes the place of the earlier one, so signals in close succession restart the
    // attempts instead of adding to them.
    retryTask_ =
        spawn(retryPresentation(lifetime_.weak(), timeSource_, retryDelay_, retryCount_, lifecycleGeneration_));
}

std::function<void()> InstallationAdvisor::whileCurrent(std::uint64_t generation,
                                                        void (InstallationAdvisor::*handler)()) {
    return [weakSelf = lifetime_.weak(), generation, handler] {
        const auto self = weakSelf.get();
        if (self && self->started_ && self->lifecycleGeneration_ == generation) {
            (self->*handler)();
        }
    };
}

void InstallationAdvisor::installObservers() {
    const std::uint64_t generation = lifecycleGeneration_;
    // Both signals lead to the same handler, and receiving the second after the first changes
    // nothing more.
    for (const DistributedSignal signal : {DistributedSignal::screenIsLocked, DistributedSignal::screenLockUIIsShown}) {
        distributedSignalObservations_.push_back(
            routes_.observeDistributed(signal, whileCurrent(generation, &InstallationAdvisor::lockSignalled)));
    }
    distributedSignalObservations_.push_back(routes_.observeDistributed(
        DistributedSignal::screenIsUnlocked, whileCurrent(generation, &InstallationAdvisor::unlockSignalled)));
    const auto becameUnsafe = whileCurrent(generation, &InstallationAdvisor::handleSessionBecameUnsafe);
    const auto retry = whileCurrent(generation, &InstallationAdvisor::retryIfPending);
    if (routes_.observeWelcomeClosed) {
        welcomeObservation_ = routes_.observeWelcomeClosed(retry);
    }
    workspaceObservation_ = routes_.observeWorkspace([becameUnsafe, retry](WorkspaceEvent event) {
        switch (event) {
        case WorkspaceEvent::sessionDidResignActive:
            becameUnsafe();
            break;
        case WorkspaceEvent::sessionDidBecomeActive:
        case WorkspaceEvent::didWake:
            // This does not clear lockTransitionActive_, so after a wake to a locked screen the
            // attempts are refused until the unlock signal comes.
            retry();
            break;
        case WorkspaceEvent::applicationActivated:
        case WorkspaceEvent::activeSpaceChanged:
            break;
        }
    });
}

void InstallationAdvisor::lockSignalled() {
    // Set before hiding, so that presentIfSafe refuses even while the session reading still says
    // unlocked.
    lockTransitionActive_ = true;
    handleSessionBecameUnsafe();
}

void InstallationAdvisor::unlockSignalled() {
    // Cleared before the retries are made, as presentIfSafe would turn each of them down
    // otherwise.
    lockTransitionActive_ = false;
    retryIfPending();
}

void InstallationAdvisor::retryIfPending() {
    if (reminderPending_ && !resolvedForRun_) {
        scheduleUnlockRetries();
    }
}

}  // namespace nimbrel
