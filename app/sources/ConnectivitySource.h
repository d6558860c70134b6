#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/sources/SystemStatusHub.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/Task.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/ConnectivityContent.h"
#include "core/events/HUDSource.h"
#include "core/time/TimeSource.h"
#include "platform/network/NetworkPathClient.h"

namespace nimbrel {

// The content source of the network path. The first path after each start is a silent baseline that
// fills the hub's connectivity field; every later path restarts a 2 s wait, and only a path that has
// stood for 2 s and differs from the last one reported goes into the hub and out as a
// "connectivity.default" event (high priority when offline). So a short drop that comes back to where
// it was shows nothing, and the hub keeps the last reported path while a change is being waited out. A
// path no longer known (the network's service went away) makes the hub's field unavailable, and the next
// path after it is a silent baseline.
//
// Main thread only. The wait is a task on the injected clock that holds the source weakly and
// publishes only if no later path, stop or start has come since it began.
class ConnectivitySource final : public HUDSource {
    class Passkey {
        friend class ConnectivitySource;
        explicit Passkey() = default;
    };

public:
    // Undelivered events the stream keeps.
    static constexpr std::size_t streamCapacity = 8;
    // How long a path must stand before it is reported.
    static constexpr Duration debounce = Duration::seconds(2);

    // `clock` times the wait and stamps the events, `hub` receives the paths, `client` is the system's
    // network; the stream's consumer runs on `mainExecutor`. All four outlive the source.
    static std::shared_ptr<ConnectivitySource> create(TimeSource& clock, SystemStatusHub& hub,
                                                      NetworkPathClient& client, Executor& mainExecutor);
    ConnectivitySource(Passkey, TimeSource& clock, SystemStatusHub& hub, NetworkPathClient& client,
                       Executor& mainExecutor);

    // --- HUDSource ---------------------------------------------------------------------------------------
    const SourceID& id() const override { return SourceID::connectivity(); }
    std::shared_ptr<SourceEventStream::Stream> events() override;
    SourceCapabilities capabilities() const override;
    // Never fails.
    void start() override;
    void stop() noexcept override;

private:
    void pathChanged(const ConnectivityContent& path);
    void pathLost();
    void publishIfChanged(const ConnectivityContent& path);

    static Task waitThenPublish(WeakReference<ConnectivitySource> owner, TimeSource& clock, std::uint64_t generation,
                                ConnectivityContent path);

    TimeSource& clock_;
    SystemStatusHub& hub_;
    NetworkPathClient& client_;
    SourceEventStream stream_;
    std::optional<ConnectivityContent> lastPublished_;
    bool baselineCaptured_ = false;
    bool enabled_ = false;
    // Grows with every path, start and stop; a wait that began under another value publishes nothing.
    std::uint64_t generation_ = 0;
    TaskHandle debounceTask_;
    Subscription paths_;
    ThreadAffinity affinity_{"ConnectivitySource"};
    LifetimeGuard<ConnectivitySource> lifetime_{this, "ConnectivitySource"};
};

}  // namespace nimbrel
