/*
 * Derives connectivity from the network section through one function, pathOf, which serves both
 * the current reading and the observers, so that both follow the same rules.
 */
#include "platform/simulated/SimulatedNetworkPathClient.h"

#include <utility>

namespace nimbrel {

namespace {

// A constrained path has no form on this platform: never set.
ConnectivityContent pathOf(const SimulatedSystemState& state) {
    const SimulatedNetworkState& network = state.network;
    // Being offline overrides the section's interface: it is reported as none even if the section
    // still names one, while isExpensive passes through unchanged.
    return {
        .isOnline = network.isOnline,
        .interface = network.isOnline ? network.interface : ConnectivityContent::InterfaceClass::none,
        .isExpensive = network.isExpensive,
    };
}

}  // namespace

// Observers take an optional, so the path is wrapped for them; this client always passes one that
// is set.
SimulatedNetworkPathClient::SimulatedNetworkPathClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : system_(system),
      path_(system, std::move(mainExecutor), SimulatedSection::network, pathOf,
            [this](const ConnectivityContent& path) { observers_.notify(std::optional(path)); }) {}

// Never empty, since the section can be read at any time, also before the first change is heard.
std::optional<ConnectivityContent> SimulatedNetworkPathClient::currentPath() const {
    return pathOf(system_.state());
}

Subscription SimulatedNetworkPathClient::addPathObserver(
    std::function<void(const std::optional<ConnectivityContent>&)> observer) {
    return observers_.add(std::move(observer));
}

}  // namespace nimbrel
