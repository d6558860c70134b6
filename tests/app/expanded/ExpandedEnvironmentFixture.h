#pragma once

#include <memory>

#include "app/design/HUDNavigationModel.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "app/shell/HUDStore.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/EventRouter.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "tests/app/expanded/ExpandedViewFixture.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {

// What an expanded island's environment is made of, on manual clocks and a manual main executor: a HUD
// store over its router, a dispatcher that records what it opens, and the navigation.
class ExpandedEnvironmentFixture : public ExpandedViewFixture {
protected:
    ExpandedEnvironmentFixture();
    ~ExpandedEnvironmentFixture() override;

    ManualTimeSource time;
    ManualTimeSource continuous;
    ManualExecutor main;
    ManualWallClock wall{WallInstant::referenceDate()};
    std::shared_ptr<EventRouter> router =
        std::make_shared<EventRouter>(time, main, PresentationPolicy::defaultPolicy());
    std::shared_ptr<HUDStore> store = HUDStore::create(SerialEventRouter(router, main), time, main);
    testing_support::RecordingWorkspaceClient workspace;
    ComponentRegistry owners;
    ActionDispatcher dispatcher{workspace, owners};
    HUDNavigationModel navigation;
};

}  // namespace nimbrel
