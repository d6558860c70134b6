/*
 * Creates the connectivity source, publishes it in the registry and registers it with the source
 * coordinator in the wiring step. The component handles no settings and no shutdown of its own: it
 * holds the source and makes that one registration.
 */
#include "app/components/ConnectivitySourceComponent.h"

#include <memory>
#include <utility>

#include "app/shell/AppEnvironment.h"
#include "app/sources/ConnectivitySource.h"
#include "app/sources/SourceCoordinator.h"
#include "app/sources/SystemStatusHub.h"
#include "platform/network/NetworkPathClientChooser.h"

namespace nimbrel {

namespace {

class ConnectivitySourceComponent final : public AppComponent {
public:
    ConnectivitySourceComponent(std::shared_ptr<ConnectivitySource> source, AppEnvironment& root)
        : source_(std::move(source)), root_(root) {}

    void wire() override {
        // The coordinator is looked up only now, so it need not exist when the factory runs.
        // Without one, registration is skipped.
        if (const auto coordinator = root_.registry().lookup<SourceCoordinator>()) {
            coordinator->registerSource(source_, true);
        }
    }

private:
    std::shared_ptr<ConnectivitySource> source_;
    AppEnvironment& root_;
};

}  // namespace

ComponentFactory connectivitySourceComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        const AppEnvironmentPlatform& platform = root.platform();
        auto source = ConnectivitySource::create(*platform.timeSource, *root.registry().require<SystemStatusHub>(),
                                                 *root.clients().obtain<NetworkPathClient>(), *platform.mainExecutor);
        // Has to come before the move in the return below, which leaves the local pointer empty.
        root.registry().provide<ConnectivitySource>(source);
        return std::make_shared<ConnectivitySourceComponent>(std::move(source), root);
    };
}

}  // namespace nimbrel
