/*
 * Builds the event router with a starting policy and puts a serial wrapper around it on the same
 * main executor; only the wrapper is provided in the registry.
 */
#include "app/components/RouterComponent.h"

#include <memory>

#include "app/components/ProvidedComponent.h"
#include "core/events/EventRouter.h"
#include "core/events/SerialEventRouter.h"
#include "core/settings/SystemTransientPresentationPolicy.h"

namespace nimbrel {

ComponentFactory routerComponent() {
    return providing<SerialEventRouter>([](AppEnvironment& root) {
        const AppEnvironmentPlatform& platform = root.platform();
        PresentationPolicy policy = PresentationPolicy::defaultPolicy();
        // The integration settings are default-constructed because the settings store is built
        // after the router. The assignment replaces the built-in set of suppressed kinds and does
        // not add to it.
        policy.suppressedKinds = SystemTransientPresentationPolicy::suppressedKinds(root.desktopShowsVolumePopup(),
                                                                                    SystemIntegrationSettings{});
        auto router = std::make_shared<EventRouter>(*platform.timeSource, *platform.mainExecutor, std::move(policy));
        return std::make_shared<SerialEventRouter>(std::move(router), *platform.mainExecutor);
    });
}

}  // namespace nimbrel
