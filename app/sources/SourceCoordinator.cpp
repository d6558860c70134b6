/*
 * Turns the settings' switches into sets of wanted sources, moves the running sources towards them
 * and forwards their events. Publishing only replaces the sets and raises a revision; one
 * coroutine then walks the registered identifiers, starts or stops one source per step, gives the
 * main thread back after it, and makes another pass when the revision moved meanwhile. A started
 * source is paired with a pump coroutine, which reads its stream and checks each event against the
 * notification set as it stands at that moment. Both coroutines look the coordinator up again
 * after a wait, because it may be gone by then.
 */
#include "app/sources/SourceCoordinator.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include <QString>

#include "core/concurrency/ResumeOn.h"
#include "platform/AppLogger.h"
#include "platform/StartSteps.h"

namespace nimbrel {

namespace {

// Gives the unordered registry one fixed order, so that starts, stops and snapshots do not depend
// on how the hash map happens to iterate.
bool comesBefore(const SourceID& first, const SourceID& second) {
    return first.rawValue < second.rawValue;
}

// Only these sources show their state at all times, so only they run without their notifications.
bool mayKeepLiveStatus(const SourceID& id) {
    return id == SourceID::volume() || id == SourceID::power() || id == SourceID::connectivity();
}

}  // namespace

std::shared_ptr<SourceCoordinator> SourceCoordinator::create(SerialEventRouter router, Executor& mainExecutor) {
    return std::make_shared<SourceCoordinator>(Passkey(), std::move(router), mainExecutor);
}

SourceCoordinator::SourceCoordinator(Passkey, SerialEventRouter router, Executor& mainExecutor)
    : router_(std::move(router)), mainExecutor_(mainExecutor) {}

void SourceCoordinator::registerSource(std::shared_ptr<HUDSource> source, bool keepsLiveStatus) {
    affinity_.check();
    // A copy, taken while the source is still held here: id() returns a reference and the pointer
    // is moved away below.
    const SourceID id = source->id();
    if (keepsLiveStatus && mayKeepLiveStatus(id)) {
        liveStatusSources_.insert(id);
    }
    registry_.insert_or_assign(id, std::move(source));
}

std::unordered_set<SourceID> SourceCoordinator::notificationSources(const SourceSettings& settings) {
    // A source without a row here is never wanted, not even to run, since the live-status sources
    // have rows too; a new source therefore needs one. With only spotifyEnabled set, the result is
    // the media source alone.
    const std::pair<bool, const SourceID&> switches[] = {
        {settings.volumeEnabled, SourceID::volume()},
        {settings.powerEnabled, SourceID::power()},
        {settings.connectivityEnabled, SourceID::connectivity()},
        {settings.timerEnabled, SourceID::timer()},
        {settings.otherPlayersEnabled || settings.spotifyEnabled, SourceID::media()},
        {settings.calendarEnabled, SourceID::calendar()},
        {settings.bluetoothAudioEnabled, SourceID::bluetoothAudio()},
        {settings.toDosEnabled, SourceID::tasks()},
        {settings.focusEnabled, SourceID::focus()},
    };
    std::unordered_set<SourceID> wanted;
    for (const auto& [enabled, id] : switches) {
        if (enabled) {
            wanted.insert(id);
        }
    }
    return wanted;
}

void SourceCoordinator::updateNotificationSources(const SourceSettings& settings) {
    affinity_.check();
    // The revision stays as it is, so a reconciliation under way does not make another pass for
    // this.
    desiredNotifications_ = notificationSources(settings);
}

void SourceCoordinator::publishDesiredState(const SourceSettings& settings) {
    affinity_.check();
    desiredNotifications_ = notificationSources(settings);
    desiredEnabled_ = desiredNotifications_;
    // Live-status sources are added here and not at registration, so one registered after this
    // call has to wait for the next publish.
    desiredEnabled_.insert(liveStatusSources_.begin(), liveStatusSources_.end());
    // Raised even when both sets come out as before, which gives a source that failed during a
    // reconciliation still under way another try.
    ++desiredRevision_;
}

void SourceCoordinator::reconciliation() {
    affinity_.check();
    if (reconciling_) {
        return;
    }
    // Raised before the task exists, so a second request finds it set however early the task
    // begins to run.
    reconciling_ = true;
    reconciliationTask_ = spawn(reconcileUntilStable(lifetime_.weak(), mainExecutor_));
}

void SourceCoordinator::requestStopAll() {
    affinity_.check();
    // Takes effect at once: the pumps drop whatever they read from here on, although the sources
    // themselves stop only later.
    desiredNotifications_.clear();
    desiredEnabled_.clear();
    ++desiredRevision_;
    reconciliation();
}

void SourceCoordinator::setPresentationAllows(PresentationCheck check) {
    affinity_.check();
    presentationAllows_ = std::move(check);
}

std::vector<SourceCapabilities> SourceCoordinator::capabilitiesSnapshot() const {
    affinity_.check();
    std::vector<SourceCapabilities> capabilities;
    capabilities.reserve(registry_.size());
    // Covers every registered source, running or not.
    for (const auto& [id, source] : registry_) {
        capabilities.push_back(source->capabilities());
    }
    std::ranges::stable_sort(capabilities, comesBefore, &SourceCapabilities::sourceID);
    return capabilities;
}

bool SourceCoordinator::isRunning(const SourceID& id) const {
    return running_.contains(id);
}

Task SourceCoordinator::reconcileUntilStable(WeakReference<SourceCoordinator> owner, Executor& mainExecutor) {
    // The sources change after the call that asked for the reconciliation has returned.
    co_await resumeOn(mainExecutor);
    // Sources whose start failed are not tried again until what is wanted changes.
    std::unordered_set<SourceID> failed;
    std::optional<std::int64_t> passRevision;
    for (;;) {
        std::vector<SourceID> ids;
        {
            const auto coordinator = owner.get();
            // The coordinator is looked up in a scope of its own, which closes before the next
            // wait, so the task holds nothing of it while suspended.
            if (!coordinator) {
                co_return;
            }
            // Empty before the first pass, so that pass always adopts the current revision. A
            // later change during a pass leaves the two different, which forces a further pass
            // below.
            if (passRevision != coordinator->desiredRevision_) {
                failed.clear();
                passRevision = coordinator->desiredRevision_;
            }
            ids = coordinator->registeredIDsInOrder();
        }
        bool changed = false;
        for (const SourceID& id : ids) {
            Step step = Step::nothing;
            {
                const auto coordinator = owner.get();
                if (!coordinator) {
                    co_return;
                }
                step = coordinator->reconcile(id, failed);
            }
            if (step == Step::nothing) {
                continue;
            }
            if (step == Step::failedToStart) {
                failed.insert(id);
            } else {
                changed = true;
            }
            // Other work of the main thread runs between two steps; it may change what is wanted.
            co_await resumeOn(mainExecutor);
        }
        const auto coordinator = owner.get();
        if (!coordinator) {
            co_return;
        }
        // A pass that changed something is repeated unless the result already matches. With three
        // sources wanted and one failing, the first pass starts two, and 3 against 2 asks for
        // another; the second skips the failed one, changes nothing and ends the task. Without the
        // test for changes, a source that cannot start would keep the loop going forever.
        if (passRevision == coordinator->desiredRevision_ && (!changed || coordinator->runsExactlyTheWantedSources())) {
            // The flag falls and the handle lets go of this task before the revision is raised, so
            // whoever reacts to the new revision can already ask for the next reconciliation.
            coordinator->reconciling_ = false;
            coordinator->reconciliationTask_.detach();
            coordinator->appliedRevision_.set(coordinator->appliedRevision_.value() + 1);
            co_return;
        }
    }
}

SourceCoordinator::Step SourceCoordinator::reconcile(const SourceID& id, const std::unordered_set<SourceID>& failed) {
    // Reads the set as it is now, not as it was when the pass began, so a change made between two
    // steps already counts for the identifiers still to come.
    const bool desired = desiredEnabled_.contains(id);
    const auto running = running_.find(id);
    if (desired && running == running_.end() && !failed.contains(id)) {
        return startIfNeeded(id) ? Step::started : Step::failedToStart;
    }
    if (!desired && running != running_.end()) {
        stopRunning(running);
        return Step::stopped;
    }
    return Step::nothing;
}

// Returns true only when the source has started and is entered as running. A source that throws is
// stopped as well, so its stop() must cope with a start that got only part of the way.
bool SourceCoordinator::startIfNeeded(const SourceID& id) {
    const auto registered = registry_.find(id);
    if (running_.contains(id) || registered == registry_.end()) {
        return false;
    }
    std::shared_ptr<HUDSource> source = registered->second;
    // Pumped before the start, so that an event the source builds while it starts is not lost.
    TaskHandle pumpTask = spawn(pump(lifetime_.weak(), router_, id, source->events()));
    std::optional<QString> failure;
    try {
        source->start();
        if (StartSteps::enabled()) StartSteps::mark("source started: " + id.rawValue);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (failure) {
        // Same order as for a running source: first the pump, then the source. Nothing was entered
        // in running_ yet, so nothing has to be removed there.
        pumpTask.cancel();
        source->stop();
        AppLogger::sources().error(
            QStringLiteral("source %1 failed to start: %2").arg(QString::fromStdString(id.rawValue), *failure));
        return false;
    }
    running_.insert_or_assign(id, RunningSource{std::move(source), std::move(pumpTask)});
    return true;
}

// The pump is cancelled before the source stops, so at most a submission already under way still
// reaches the router.
void SourceCoordinator::stopRunning(RunningSources::iterator entry) {
    // Moved out first because erasing destroys the entry. By the time the source stops,
    // isRunning() already answers false for it.
    RunningSource stopped = std::move(entry->second);
    running_.erase(entry);
    stopped.pump.cancel();
    stopped.source->stop();
}

std::vector<SourceID> SourceCoordinator::registeredIDsInOrder() const {
    std::vector<SourceID> ids;
    ids.reserve(registry_.size());
    for (const auto& [id, source] : registry_) {
        ids.push_back(id);
    }
    std::ranges::sort(ids, comesBefore);
    return ids;
}

bool SourceCoordinator::runsExactlyTheWantedSources() const {
    // Counts registered sources only, since a wanted identifier nobody registered can never run.
    // With volume, calendar and tasks wanted but tasks not registered, the count is 2; two running
    // sources that are both wanted then make the sets equal.
    const auto wanted =
        std::ranges::count_if(registry_, [&](const auto& entry) { return desiredEnabled_.contains(entry.first); });
    return static_cast<std::size_t>(wanted) == running_.size() &&
           std::ranges::all_of(running_, [&](const auto& entry) { return desiredEnabled_.contains(entry.first); });
}

Task SourceCoordinator::pump(WeakReference<SourceCoordinator> owner, SerialEventRouter router, SourceID id,
                             std::shared_ptr<SourceEventStream::Stream> stream) {
    // A cancelled pump ends at its next wait: no event is submitted after its source began to stop.
    while (auto event = co_await stream->next()) {
        bool passes = false;
        {
            // Judged when the event is taken from the stream, not when it was built: one that
            // waited while its notifications were switched off is dropped, not kept for later.
            const auto coordinator = owner.get();
            passes = coordinator && coordinator->desiredNotifications_.contains(id) &&
                     coordinator->presentationAllows_(*event);
        }
        if (!passes) {
            continue;
        }
        // One submission at a time keeps the source's events in order.
        auto submission = router.submit(std::move(*event));
        co_await submission;
    }
}

}  // namespace nimbrel
