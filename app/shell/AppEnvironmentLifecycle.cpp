// Start-up and shutdown of the composition root: each walks its phase order.
#include "app/shell/AppEnvironment.h"
#include "app/shell/ComponentOrders.h"

namespace nimbrel {

void AppEnvironment::start() {
    affinity_.check();
    safeMode_.set(platform_.safeModeRequested);
    runPhase(ComponentOrders::wiringOrder, [](AppComponent& component) { component.wire(); });
    applySettings(document());
    runPhase(ComponentOrders::startOrder, [](AppComponent& component) { component.start(); });
}

void AppEnvironment::shutdown() {
    affinity_.check();
    isShuttingDown_ = true;
    runPhase(ComponentOrders::shutdownOrder, [](AppComponent& component) { component.shutdown(); });
}

}  // namespace nimbrel
