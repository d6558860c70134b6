// Start-up and shutdown of the composition root: each walks its phase order.
#include "app/shell/AppEnvironment.h"
#include "app/shell/ComponentOrders.h"
#include "platform/StartSteps.h"

namespace nimbrel {

void AppEnvironment::start() {
    affinity_.check();
    safeMode_.set(platform_.safeModeRequested);
    runPhase(ComponentOrders::wiringOrder, [](AppComponent& component) { component.wire(); });
    StartSteps::mark("components wired");
    // Both stages at start: the island's windows are made here.
    applySettings(document());
    StartSteps::mark("settings applied");
    runPhase(ComponentOrders::startOrder, [](AppComponent& component) { component.start(); });
    StartSteps::mark("components started");
}

void AppEnvironment::shutdown() {
    affinity_.check();
    isShuttingDown_ = true;
    runPhase(ComponentOrders::shutdownOrder, [](AppComponent& component) { component.shutdown(); });
}

}  // namespace nimbrel
