#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/shell/SourceCapabilitiesReader.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Task.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDSource.h"
#include "core/events/SerialEventRouter.h"
#include "core/settings/SourceSettings.h"

namespace nimbrel {

// Decides which content sources run and feeds their events to the router. The composition root
// registers every source once while wiring and afterwards only hands over the sources section of the
// settings: the wanted notification sources at once, the wanted running sources after the expensive
// stage. A reconciliation task then starts and stops sources one at a time, in the ascending order of
// their identifiers, until the running ones are the wanted ones; each running source has a pump that
// hands its events to the router while its notifications are wanted and the presentation check lets
// them through. Volume, power and connectivity may be live-status sources: they run whenever any
// source is wanted at all, since the island shows their state, but their events pass only while their
// notifications are wanted.
//
// Main thread only. Its tasks run on the main executor and hold it weakly; between two steps of a
// reconciliation the main loop runs other work, which may only change what is wanted.
class SourceCoordinator final : public SourceCapabilitiesReader {
    class Passkey {
        friend class SourceCoordinator;
        explicit Passkey() = default;
    };

public:
    using PresentationCheck = std::function<bool(const HUDEvent& event)>;

    // Submits to `router`; its tasks run on `mainExecutor`, which outlives them.
    static std::shared_ptr<SourceCoordinator> create(SerialEventRouter router, Executor& mainExecutor);
    SourceCoordinator(Passkey, SerialEventRouter router, Executor& mainExecutor);
    SourceCoordinator(const SourceCoordinator&) = delete;
    SourceCoordinator& operator=(const SourceCoordinator&) = delete;

    // Keeps the source under its identifier, replacing one registered before. A live status is kept
    // only for volume, power and connectivity. Starts nothing and changes nothing wanted.
    void registerSource(std::shared_ptr<HUDSource> source, bool keepsLiveStatus);

    // The sources whose notifications the settings want; a player switch makes media wanted.
    static std::unordered_set<SourceID> notificationSources(const SourceSettings& settings);
    // Replaces the wanted notification sources at once: only which events the pumps pass changes.
    void updateNotificationSources(const SourceSettings& settings);
    // Replaces both wanted sets and raises the revision; starts and stops nothing by itself.
    void publishDesiredState(const SourceSettings& settings);
    // Starts a reconciliation on the main executor unless one is under way, which then picks up what
    // changed at the end of its pass. Returns at once.
    void reconciliation();
    // Wants nothing any more, live-status sources included, and starts a reconciliation: every running
    // source is stopped after this call has returned.
    void requestStopAll();
    // Replaces the check that every event must pass before it is submitted (at first: pass all).
    void setPresentationAllows(PresentationCheck check);

    std::vector<SourceCapabilities> capabilitiesSnapshot() const override;

    bool isRunning(const SourceID& id) const;
    bool isReconciling() const { return reconciling_; }
    std::int64_t desiredRevision() const { return desiredRevision_; }
    // Raised each time a reconciliation has ended with the running sources as wanted: their capability
    // records may read differently from then on, so a reader of them takes a new snapshot.
    ObservableReader<std::uint64_t> appliedRevision() const { return ObservableReader(appliedRevision_); }

private:
    struct RunningSource {
        // The source that was started, which is the one stopped even if another replaced it since.
        std::shared_ptr<HUDSource> source;
        TaskHandle pump;
    };
    using RunningSources = std::unordered_map<SourceID, RunningSource>;

    // One step of a pass: what it did to the source.
    enum class Step { nothing, started, failedToStart, stopped };
    Step reconcile(const SourceID& id, const std::unordered_set<SourceID>& failed);
    bool startIfNeeded(const SourceID& id);
    void stopRunning(RunningSources::iterator entry);
    std::vector<SourceID> registeredIDsInOrder() const;
    bool runsExactlyTheWantedSources() const;

    static Task reconcileUntilStable(WeakReference<SourceCoordinator> owner, Executor& mainExecutor);
    static Task pump(WeakReference<SourceCoordinator> owner, SerialEventRouter router, SourceID id,
                     std::shared_ptr<SourceEventStream::Stream> stream);

    SerialEventRouter router_;
    Executor& mainExecutor_;
    std::unordered_map<SourceID, std::shared_ptr<HUDSource>> registry_;
    RunningSources running_;
    std::unordered_set<SourceID> liveStatusSources_;
    std::unordered_set<SourceID> desiredNotifications_;
    std::unordered_set<SourceID> desiredEnabled_;
    std::int64_t desiredRevision_ = 0;
    bool reconciling_ = false;
    ObservableValue<std::uint64_t> appliedRevision_{0};
    TaskHandle reconciliationTask_;
    PresentationCheck presentationAllows_ = [](const HUDEvent&) { return true; };
    ThreadAffinity affinity_{"SourceCoordinator"};
    LifetimeGuard<SourceCoordinator> lifetime_{this, "SourceCoordinator"};
};

}  // namespace nimbrel
