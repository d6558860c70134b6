#include "core/events/EventRouter.h"

#include <algorithm>
#include <utility>

namespace nimbrel {

namespace {

// Queues deeper than this grow on demand instead of being reserved up front.
constexpr std::size_t reservedQueueLimit = 64;

// A mode admits a presentation when the island rests or peeks; an open panel admits only critical
// events; a hidden island admits none.
bool admits(const HUDMode& mode, HUDPriority priority) {
    switch (mode.kind()) {
    case HUDMode::Kind::compact:
    case HUDMode::Kind::peek:
        return true;
    case HUDMode::Kind::expanded:
    case HUDMode::Kind::pinned:
        return priority == HUDPriority::critical;
    case HUDMode::Kind::hidden:
        break;
    }
    return false;
}

}  // namespace

EventRouter::EventRouter(const TimeSource& timeSource, Executor& readerExecutor, PresentationPolicy policy)
    : timeSource_(timeSource), readerExecutor_(readerExecutor), policy_(std::move(policy)) {
    reserveQueue();
}

EventRouter::~EventRouter() {
    if (stream_) {
        stream_->finish();
    }
}

std::shared_ptr<EventRouter::OutputStream> EventRouter::outputs() {
    if (stream_) {
        stream_->finish();
    }
    stream_ = std::make_shared<OutputStream>(readerExecutor_, outputCapacity);
    return stream_;
}

void EventRouter::updatePolicy(PresentationPolicy policy, std::optional<std::uint64_t> revision) {
    if (revision) {
        if (latestPolicyRevision_ >= *revision) {
            return;
        }
        latestPolicyRevision_ = *revision;
    }
    policy_ = std::move(policy);
    reserveQueue();
    applyPolicy();
    finishOperation();
}

// Drops what the installed policy refuses (everything when the island is off), trims the queue to the
// policy's depth and presents the next event.
void EventRouter::applyPolicy() {
    if (!policy_.hudEnabled) {
        clearAll();
        return;
    }
    diagnostics_.droppedSuppressed +=
        dropQueuedWhere([this](const HUDEvent& event) { return policy_.suppresses(event); });
    if (active_ && policy_.suppresses(*active_)) {
        ++diagnostics_.droppedSuppressed;
        dropActive();
    }
    trimQueueIfNeeded();
    presentNextIfPossible();
}

void EventRouter::noteMode(const HUDMode& mode) {
    recordMode(mode);
    presentNextIfPossible();
    finishOperation();
}

void EventRouter::deferPresentation(const Uuid& id, const HUDMode& actualMode) {
    recordMode(actualMode);
    if (active_ && active_->id() == id) {
        HUDEvent event = std::move(*active_);
        active_.reset();
        ++diagnostics_.reconciledModeMismatch;
        // Presenting it again under the mode that just refused it would be refused again, without end.
        insertQueued(std::move(event), true);
    }
    presentNextIfPossible();
    finishOperation();
}

void EventRouter::submit(HUDEvent event) {
    admit(std::move(event));
    finishOperation();
}

// The checks in their fixed order: refusal, merging into a held event, cooldown, presentation or queue.
void EventRouter::admit(HUDEvent event) {
    ++diagnostics_.submitted;
    if (!policy_.hudEnabled || policy_.suppresses(event)) {
        ++diagnostics_.droppedSuppressed;
        return;
    }
    const MonotonicInstant now = timeSource_.now();
    pruneStale(now);

    if (active_ && canonicallyEqual(active_->semanticKey(), event.semanticKey())) {
        HUDEvent replacement = event.replacingID(active_->id());
        ++diagnostics_.coalesced;
        // The same event again changes nothing on the island.
        if (replacement != *active_) {
            active_ = std::move(replacement);
            emit(RouterOutput::update(*active_));
        }
        return;
    }
    const auto sameKey = std::find_if(queue_.begin(), queue_.end(), [&event](const QueuedEvent& queued) {
        return canonicallyEqual(queued.event.semanticKey(), event.semanticKey());
    });
    if (sameKey != queue_.end()) {
        sameKey->event = event.replacingID(sameKey->event.id());
        ++diagnostics_.coalesced;
        return;
    }
    if (isCoolingDown(event, now)) {
        ++diagnostics_.droppedCooldown;
        return;
    }

    if (!active_) {
        if (admits(mode_, event.priority())) {
            present(std::move(event));
            return;
        }
    } else if (active_->priority() < event.priority() &&
               (!mode_.isOpen() || event.priority() == HUDPriority::critical)) {
        // Pre-emption: the displaced event waits at the head of the queue, past any depth limit until the
        // next trim.
        queue_.insert(queue_.begin(), QueuedEvent{std::move(*active_)});
        active_.reset();
        present(std::move(event));
        return;
    }
    insertQueued(std::move(event), false);
    ++diagnostics_.enqueued;
    trimQueueIfNeeded();
}

void EventRouter::completePresentation(const Uuid& id) {
    if (!active_ || active_->id() != id) {
        return;
    }
    const MonotonicInstant now = timeSource_.now();
    if (const auto anchor = cooldownAnchors_.find(std::string_view(active_->semanticKey()));
        anchor != cooldownAnchors_.end()) {
        anchor->second = now;
    } else {
        cooldownAnchors_.emplace(active_->semanticKey(), now);
    }
    active_.reset();
    emit(RouterOutput::dismiss(id, DismissReason::completed));
    presentNextIfPossible();
    finishOperation();
}

void EventRouter::withdraw(std::string_view semanticKey) {
    const auto hasTheKey = [semanticKey](const HUDEvent& event) {
        return canonicallyEqual(event.semanticKey(), semanticKey);
    };
    dropQueuedWhere(hasTheKey);
    if (active_ && hasTheKey(*active_)) {
        dropActive();
    }
    presentNextIfPossible();
    finishOperation();
}

// A full stream keeps its backlog untouched while the operation runs; the resync written here, with
// the state the operation reached, takes the place of that backlog, so the reader never acts on a
// history with a gap in it.
void EventRouter::finishOperation() {
    if (resyncPending_) {
        resyncPending_ = false;
        stream_->replaceAll(RouterOutput::resync(active_));
    }
}

void EventRouter::emit(RouterOutput output) {
    if (stream_ && !resyncPending_ && !stream_->trySend(std::move(output))) {
        resyncPending_ = true;
    }
}

void EventRouter::present(HUDEvent event) {
    active_ = std::move(event);
    ++diagnostics_.presented;
    emit(RouterOutput::present(*active_));
}

// Before the first queued event of lower priority; equal priorities keep their arrival order.
void EventRouter::insertQueued(HUDEvent event, bool awaitingModeChange) {
    const auto position = std::find_if(queue_.begin(), queue_.end(), [&event](const QueuedEvent& queued) {
        return queued.event.priority() < event.priority();
    });
    queue_.insert(position, QueuedEvent{std::move(event), awaitingModeChange});
}

// Removes from the tail: the lowest priority, and the newest within it.
void EventRouter::trimQueueIfNeeded() {
    while (queue_.size() > policy_.maxQueueDepth) {
        const Uuid id = queue_.back().event.id();
        queue_.pop_back();
        ++diagnostics_.droppedOverflow;
        emit(RouterOutput::dismiss(id, DismissReason::dropped));
    }
}

void EventRouter::presentNextIfPossible() {
    if (active_) {
        return;
    }
    pruneStale(timeSource_.now());
    if (queue_.empty()) {
        return;
    }
    QueuedEvent& head = queue_.front();
    if (head.awaitingModeChange || !admits(mode_, head.event.priority())) {
        return;
    }
    HUDEvent event = std::move(head.event);
    queue_.erase(queue_.begin());
    present(std::move(event));
}

// An event is stale once its creation time plus its limit is strictly before now; the active event is
// never pruned.
void EventRouter::pruneStale(MonotonicInstant now) {
    diagnostics_.droppedStale += dropQueuedWhere([now](const HUDEvent& event) {
        return event.staleAfter() && event.createdAt().saturatingAdd(*event.staleAfter()) < now;
    });
}

void EventRouter::dropActive() {
    const Uuid id = active_->id();
    active_.reset();
    emit(RouterOutput::dismiss(id, DismissReason::dropped));
}

void EventRouter::clearAll() {
    if (active_) {
        dropActive();
    }
    for (const QueuedEvent& queued : queue_) {
        emit(RouterOutput::dismiss(queued.event.id(), DismissReason::dropped));
    }
    queue_.clear();
}

// Learning of another mode releases every event that was handed back under the previous one.
void EventRouter::recordMode(const HUDMode& mode) {
    if (mode != mode_) {
        for (QueuedEvent& queued : queue_) {
            queued.awaitingModeChange = false;
        }
    }
    mode_ = mode;
}

// The anchor is per semantic key, the length per kind; a kind without a length never cools down.
bool EventRouter::isCoolingDown(const HUDEvent& event, MonotonicInstant now) const {
    const auto anchor = cooldownAnchors_.find(std::string_view(event.semanticKey()));
    if (anchor == cooldownAnchors_.end()) {
        return false;
    }
    const auto length = policy_.cooldownPerKind.find(event.kind());
    return length != policy_.cooldownPerKind.end() && now < anchor->second.saturatingAdd(length->second);
}

void EventRouter::reserveQueue() {
    queue_.reserve(std::min(policy_.maxQueueDepth, reservedQueueLimit) + 1);
}

template <typename Predicate>
std::int64_t EventRouter::dropQueuedWhere(Predicate shouldDrop) {
    std::int64_t dropped = 0;
    auto kept = queue_.begin();
    for (auto queued = queue_.begin(); queued != queue_.end(); ++queued) {
        if (shouldDrop(queued->event)) {
            ++dropped;
            emit(RouterOutput::dismiss(queued->event.id(), DismissReason::dropped));
        } else {
            if (kept != queued) {
                *kept = std::move(*queued);
            }
            ++kept;
        }
    }
    queue_.erase(kept, queue_.end());
    return dropped;
}

}  // namespace nimbrel
