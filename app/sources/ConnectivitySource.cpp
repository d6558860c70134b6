/*
 * Turns the network client's path reports into the hub's connectivity field and a stream of
 * events. A report enters through pathChanged, which either keeps it as the baseline or hands it
 * to waitThenPublish; publishIfChanged then drops it or sends it to both hub and stream. The
 * generation ties these steps together: a wait compares the value it was given with the current
 * one.
 */
#include "app/sources/ConnectivitySource.h"

#include "core/events/Uuid.h"

namespace nimbrel {

namespace {

constexpr const char* connectivitySemanticKey = "connectivity.default";
constexpr Duration connectivityPeekDuration = Duration::milliseconds(2500);
constexpr Duration connectivityStaleAfter = Duration::seconds(15);

}  // namespace

std::shared_ptr<ConnectivitySource> ConnectivitySource::create(TimeSource& clock, SystemStatusHub& hub,
                                                               NetworkPathClient& client, Executor& mainExecutor) {
    return std::make_shared<ConnectivitySource>(Passkey(), clock, hub, client, mainExecutor);
}

ConnectivitySource::ConnectivitySource(Passkey, TimeSource& clock, SystemStatusHub& hub, NetworkPathClient& client,
                                       Executor& mainExecutor)
    : clock_(clock), hub_(hub), client_(client), stream_(mainExecutor, streamCapacity) {}

std::shared_ptr<SourceEventStream::Stream> ConnectivitySource::events() {
    affinity_.check();
    return stream_.open();
}

SourceCapabilities ConnectivitySource::capabilities() const {
    affinity_.check();
    if (!enabled_) return {.sourceID = id(), .state = CapabilityState::disabled};
    // Without the network's service there is nothing to follow: the source is as unavailable as it.
    if (client_.isPathUnavailable()) {
        return {.sourceID = id(), .state = CapabilityState::unsupported, .detail = "no network service answers"};
    }
    return {.sourceID = id(), .state = CapabilityState::active};
}

void ConnectivitySource::start() {
    affinity_.check();
    if (enabled_) {
        return;
    }
    // Set before any path can arrive, since pathChanged and pathLost ignore calls while the source
    // is disabled.
    enabled_ = true;
    baselineCaptured_ = false;
    ++generation_;
    hub_.setConnectivity({.phase = SystemSourcePhase::loading});
    paths_ = client_.addPathObserver([this](const std::optional<ConnectivityContent>& path) {
        if (path) {
            pathChanged(*path);
        } else {
            pathLost();
        }
    });
    // A path known already becomes the baseline here. With neither a path nor an unavailable
    // service, the field stays at loading until the observer is told something.
    if (const auto path = client_.currentPath()) {
        pathChanged(*path);
    } else if (client_.isPathUnavailable()) {
        pathLost();
    }
}

void ConnectivitySource::stop() noexcept {
    affinity_.check();
    enabled_ = false;
    ++generation_;
    hub_.setConnectivity({.phase = SystemSourcePhase::disabled});
    paths_.reset();
    debounceTask_ = TaskHandle();
    stream_.close();
    lastPublished_.reset();
    baselineCaptured_ = false;
}

// The path is no longer known: the hub says so, a wait under way publishes nothing, and the next path is
// a silent baseline again.
void ConnectivitySource::pathLost() {
    if (!enabled_) {
        return;
    }
    ++generation_;
    debounceTask_ = TaskHandle();
    baselineCaptured_ = false;
    lastPublished_.reset();
    hub_.setConnectivity({.phase = SystemSourcePhase::unavailable});
}

void ConnectivitySource::pathChanged(const ConnectivityContent& path) {
    if (!enabled_) {
        return;
    }
    if (!baselineCaptured_) {
        baselineCaptured_ = true;
        lastPublished_ = path;
        hub_.setConnectivity({.phase = SystemSourcePhase::ready, .value = path});
        return;
    }
    // Even a path equal to the last one reported starts a new wait, because it must outdate the
    // one before. Online as baseline, offline at 10 s and online at 11 s: the first wait wakes to
    // a newer generation, the second ends at 13 s with the path equal to lastPublished_, and
    // nothing is sent.
    debounceTask_ = spawn(waitThenPublish(lifetime_.weak(), clock_, ++generation_, path));
}

Task ConnectivitySource::waitThenPublish(WeakReference<ConnectivitySource> owner, TimeSource& clock,
                                         std::uint64_t generation, ConnectivityContent path) {
    // The path and the generation are taken by value, so the coroutine keeps its own copies
    // through the sleep; the owner is looked up only afterwards.
    co_await clock.sleepFor(debounce);
    const auto source = owner.get();
    if (source && source->generation_ == generation) {
        source->publishIfChanged(path);
    }
}

void ConnectivitySource::publishIfChanged(const ConnectivityContent& path) {
    if (lastPublished_ == path) {
        return;
    }
    lastPublished_ = path;
    hub_.setConnectivity({.phase = SystemSourcePhase::ready, .value = path});
    // createdAt is the time the wait ended, so it lies at least the debounce after the path was
    // seen.
    stream_.yield(HUDEvent({
        .id = Uuid::random(),
        .sourceID = SourceID::connectivity(),
        .kind = HUDKind::connectivity,
        .semanticKey = connectivitySemanticKey,
        .priority = path.isOnline ? HUDPriority::normal : HUDPriority::high,
        .content = path,
        .createdAt = clock_.now(),
        .peekDuration = connectivityPeekDuration,
        .staleAfter = connectivityStaleAfter,
        .sensitivity = DataSensitivity::publicState,
    }));
}

}  // namespace nimbrel
