#pragma once

#include <functional>
#include <memory>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"
#include "platform/network/NetworkPathClient.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The network path of the simulated system, always known. A change of its network section, made on
// any thread, reaches the path observers on the main executor when the path differs from the one they
// were last told of. The system must outlive this object; create and destroy it on the main thread.
class SimulatedNetworkPathClient final : public NetworkPathClient {
public:
    SimulatedNetworkPathClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    std::optional<ConnectivityContent> currentPath() const override;
    // The simulated system always has its network's path.
    bool isPathUnavailable() const override { return false; }
    [[nodiscard]] Subscription addPathObserver(
        std::function<void(const std::optional<ConnectivityContent>&)> observer) override;

private:
    SimulatedSystem& system_;
    ObserverList<void(const std::optional<ConnectivityContent>&)> observers_;
    // Last, so that it stops before the observers it calls go.
    SimulatedStateObserver<ConnectivityContent> path_;
};

}  // namespace nimbrel
