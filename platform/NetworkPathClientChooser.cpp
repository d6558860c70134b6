#include "platform/NetworkPathClientChooser.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/QtNetworkPathClient.h"
#include "platform/simulated/SimulatedNetworkPathClient.h"

namespace nimbrel {

namespace {

// The desktop's network path, chosen the first time it is asked for: loading Qt's network information
// opens every backend plugin Qt has and the libraries they need, which the first frame does not wait
// for. Where Qt has no backend the simulated path stands in. Main thread only.
class NetworkPathOnFirstUse final : public NetworkPathClient {
public:
    explicit NetworkPathOnFirstUse(const ClientContext& context)
        : system_(context.system), mainExecutor_(context.mainExecutor) {}

    std::optional<ConnectivityContent> currentPath() const override { return chosen().currentPath(); }
    Subscription addPathObserver(std::function<void(const ConnectivityContent&)> observer) override {
        return chosen().addPathObserver(std::move(observer));
    }
    std::string backendName() const {
        chosen();
        return backendName_;
    }

private:
    NetworkPathClient& chosen() const {
        if (chosen_) return *chosen_;
        if (std::shared_ptr<QtNetworkPathClient> client = QtNetworkPathClient::create()) {
            backendName_ = client->backendName();
            chosen_ = std::move(client);
        } else {
            backendName_ = "simulated";
            chosen_ = std::make_shared<SimulatedNetworkPathClient>(system_, mainExecutor_);
        }
        return *chosen_;
    }

    SimulatedSystem& system_;
    std::shared_ptr<Executor> mainExecutor_;
    mutable std::shared_ptr<NetworkPathClient> chosen_;
    mutable std::string backendName_;
};

}  // namespace

ClientChoice<NetworkPathClient> ClientChooser<NetworkPathClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedNetworkPathClient>(context.system, context.mainExecutor), "simulated"};
    }
    auto client = std::make_shared<NetworkPathOnFirstUse>(context);
    std::function<std::string()> name = [client] { return client->backendName(); };
    return {std::move(client), std::move(name)};
}

}  // namespace nimbrel
