#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/concurrency/Channel.h"
#include "core/concurrency/Executor.h"
#include "core/events/HUDEvent.h"
#include "core/events/HUDMode.h"
#include "core/events/PresentationPolicy.h"
#include "core/events/RouterDiagnostics.h"
#include "core/events/RouterOutput.h"
#include "core/events/Uuid.h"
#include "core/text/CanonicalText.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

// The single admission point between the producers of events and the island. For each submitted event
// it decides whether the island presents it now, replaces the shown event, merges it into a waiting
// one, queues it or drops it, and writes every visible decision to one output stream.
//
// This is the synchronous logic: every operation runs to its end at once. The application reaches it
// through SerialEventRouter, which runs posted requests one after another in posting order; tests drive
// it directly.
class EventRouter {
public:
    using OutputStream = Channel<RouterOutput>;
    // How many unread outputs a stream keeps; a reader that lags further gets one resync in their place.
    static constexpr std::size_t outputCapacity = 64;

    // `timeSource` is the only clock the router reads; output streams resume their reader on
    // `readerExecutor`. Both must outlive the router and its streams.
    EventRouter(const TimeSource& timeSource, Executor& readerExecutor, PresentationPolicy policy);
    EventRouter(const EventRouter&) = delete;
    EventRouter& operator=(const EventRouter&) = delete;
    // Finishes the output stream: its reader sees the end.
    ~EventRouter();

    // A new output stream; the previous one, if any, is finished and written no more. Outputs decided
    // while no stream exists are lost. A stream never drops an output on its own: when one does not fit
    // (the reader lags 64 outputs behind), the router writes nothing more during that operation and
    // ends it by putting one resync, carrying its active event, in place of everything unread.
    std::shared_ptr<OutputStream> outputs();

    // Installs the policy unless `revision` is given and not newer than the latest applied one, then
    // drops what the policy refuses (everything when the island is off).
    void updatePolicy(PresentationPolicy policy, std::optional<std::uint64_t> revision);
    // Records the island's real mode, then presents the next queued event if the mode admits it.
    void noteMode(const HUDMode& mode);
    // The island could not show the event it was told to present: it goes back to the queue under the
    // island's real mode, and stays there until the router learns of another mode.
    void deferPresentation(const Uuid& id, const HUDMode& actualMode);
    // Presents, merges, queues or refuses one event, in a fixed order of checks. Merging an event equal to
    // the active one (the same event again) changes nothing and emits nothing.
    void submit(HUDEvent event);
    // The presentation of the active event with this id ended normally; its key starts cooling down.
    void completePresentation(const Uuid& id);
    // The producer of the events of this semantic key says they no longer hold: the queued ones and the
    // active one are dismissed as dropped, without a cooldown and without a counter, and the next event
    // is presented.
    void withdraw(std::string_view semanticKey);

    const std::optional<HUDEvent>& activeEvent() const { return active_; }
    std::size_t pendingCount() const { return queue_.size(); }
    RouterDiagnostics diagnosticsSnapshot() const { return diagnostics_; }

private:
    struct QueuedEvent {
        HUDEvent event;
        // Handed back by the island under the current mode: not presented again until the mode changes.
        bool awaitingModeChange = false;
    };

    void admit(HUDEvent event);
    void applyPolicy();
    // Every public operation that may emit ends here.
    void finishOperation();
    void emit(RouterOutput output);
    void present(HUDEvent event);
    void insertQueued(HUDEvent event, bool awaitingModeChange);
    void trimQueueIfNeeded();
    void presentNextIfPossible();
    void pruneStale(MonotonicInstant now);
    // Removes the queued events that match, in queue order, each dismissed as dropped; answers how many.
    template <typename Predicate>
    std::int64_t dropQueuedWhere(Predicate shouldDrop);
    // The active event leaves, dismissed as dropped.
    void dropActive();
    void clearAll();
    void recordMode(const HUDMode& mode);
    bool isCoolingDown(const HUDEvent& event, MonotonicInstant now) const;
    void reserveQueue();

    const TimeSource& timeSource_;
    Executor& readerExecutor_;
    PresentationPolicy policy_;
    std::uint64_t latestPolicyRevision_ = 0;
    HUDMode mode_ = HUDMode::hidden();
    std::optional<HUDEvent> active_;
    std::vector<QueuedEvent> queue_;
    // When the last event of each semantic key completed its presentation.
    std::unordered_map<std::string, MonotonicInstant, CanonicalTextHash, CanonicalTextEqual> cooldownAnchors_;
    RouterDiagnostics diagnostics_;
    std::shared_ptr<OutputStream> stream_;
    // An output of the current operation did not fit into the stream.
    bool resyncPending_ = false;
};

}  // namespace nimbrel
