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
    lockTransitionActive_ = routes_.sessionState().isScreenLocked == true;
    switch (routes_.installationKind()) {
    case InstallationKind::appTranslocation:
        pendingReminder_ = InstallationReminderKind::appTranslocation;
        break;
    case InstallationKind::installedOutsideSystemPrefixes:
        if (!routes_.isSuppressed()) {
            pendingReminder_ = InstallationReminderKind::outsideSystemPrefixes;
        }
        break;
    case InstallationKind::installedSystemWide:
    case InstallationKind::developmentExecutable:
        break;
    }
    if (!pendingReminder_) {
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
    ++lifecycleGeneration_;
    presentationTask_ = {};
    retryTask_ = {};
    for (const auto& observation : distributedSignalObservations_) {
        observation->invalidate();
    }
    distributedSignalObservations_.clear();
    workspaceObservation_.reset();
    presenter_.orderOut();
    pendingReminder_.reset();
    lockTransitionActive_ = false;
}

Task InstallationAdvisor::presentAfterDelay(WeakReference<InstallationAdvisor> owner, TimeSource& time, Duration delay,
                                            std::uint64_t generation) {
    co_await time.sleepFor(delay);
    if (const auto advisor = owner.get()) {
        advisor->presentIfSafe(generation);
    }
}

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

bool InstallationAdvisor::presentIfSafe(std::uint64_t generation) {
    affinity_.check();
    if (!started_ || generation != lifecycleGeneration_ || resolvedForRun_ || lockTransitionActive_ ||
        !pendingReminder_) {
        return false;
    }
    const InstallationReminderKind kind = *pendingReminder_;
    if (kind == InstallationReminderKind::outsideSystemPrefixes && routes_.isSuppressed()) {
        resolveWithoutAction();
        return false;
    }
    if (!isSafeForReminder(routes_.sessionState())) {
        presenter_.orderOut();
        return false;
    }
    if (presenter_.isVisible()) {
        return true;
    }
    const std::uint64_t actionGeneration = ++actionGeneration_;
    presenter_.present(
        kind, [weakSelf = lifetime_.weak(), kind, generation, actionGeneration](InstallationReminderAction action) {
            if (const auto self = weakSelf.get()) {
                self->act(action, kind, generation, actionGeneration);
            }
        });
    return true;
}

void InstallationAdvisor::act(InstallationReminderAction action, InstallationReminderKind kind,
                              std::uint64_t generation, std::uint64_t actionGeneration) {
    affinity_.check();
    if (!started_ || generation != lifecycleGeneration_ || actionGeneration != actionGeneration_ || resolvedForRun_ ||
        pendingReminder_ != kind) {
        return;
    }
    if (!isSafeForReminder(routes_.sessionState())) {
        handleSessionBecameUnsafe();
        return;
    }
    if (action == InstallationReminderAction::primary && kind == InstallationReminderKind::appTranslocation) {
        resolveWithoutAction();
        routes_.openApplicationsFolder();
        return;
    }
    if (action == InstallationReminderAction::secondary && kind == InstallationReminderKind::outsideSystemPrefixes) {
        routes_.setSuppressed(true);
    }
    resolveWithoutAction();
}

void InstallationAdvisor::resolveWithoutAction() {
    pendingReminder_.reset();
    resolvedForRun_ = true;
    presentationTask_ = {};
    retryTask_ = {};
    ++actionGeneration_;
    presenter_.orderOut();
}

void InstallationAdvisor::handleSessionBecameUnsafe() {
    if (!started_ || !pendingReminder_ || resolvedForRun_) {
        return;
    }
    presentationTask_ = {};
    retryTask_ = {};
    // The hidden window's buttons no longer act.
    ++actionGeneration_;
    presenter_.orderOut();
}

void InstallationAdvisor::scheduleUnlockRetries() {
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
    for (const DistributedSignal signal : {DistributedSignal::screenIsLocked, DistributedSignal::screenLockUIIsShown}) {
        distributedSignalObservations_.push_back(
            routes_.observeDistributed(signal, whileCurrent(generation, &InstallationAdvisor::lockSignalled)));
    }
    distributedSignalObservations_.push_back(routes_.observeDistributed(
        DistributedSignal::screenIsUnlocked, whileCurrent(generation, &InstallationAdvisor::unlockSignalled)));
    const auto becameUnsafe = whileCurrent(generation, &InstallationAdvisor::handleSessionBecameUnsafe);
    const auto retry = whileCurrent(generation, &InstallationAdvisor::retryIfPending);
    workspaceObservation_ = routes_.observeWorkspace([becameUnsafe, retry](WorkspaceEvent event) {
        switch (event) {
        case WorkspaceEvent::sessionDidResignActive:
            becameUnsafe();
            break;
        case WorkspaceEvent::sessionDidBecomeActive:
        case WorkspaceEvent::didWake:
            retry();
            break;
        case WorkspaceEvent::applicationActivated:
        case WorkspaceEvent::activeSpaceChanged:
            break;
        }
    });
}

void InstallationAdvisor::lockSignalled() {
    lockTransitionActive_ = true;
    handleSessionBecameUnsafe();
}

void InstallationAdvisor::unlockSignalled() {
    lockTransitionActive_ = false;
    retryIfPending();
}

void InstallationAdvisor::retryIfPending() {
    if (pendingReminder_ && !resolvedForRun_) {
        scheduleUnlockRetries();
    }
}

}  // namespace nimbrel
