#pragma once

#include <memory>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/design/HUDNavigationModel.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/overlay/HUDSurfaceEnvironment.h"
#include "app/overlay/IslandViewEnvironment.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "app/shell/HUDStore.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/EventRouter.h"
#include "core/events/PresentationPolicy.h"
#include "core/events/SerialEventRouter.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel::testing_support {

// The models the island's views read, for a test or a benchmark: a HUD store on a hand-run clock and
// executor, a frame clock stepped by hand, a wall clock set by hand, a system appearance the caller sets
// and a workspace that only records. The store is stopped when they go.
struct IslandModels {
    IslandModels() = default;
    ~IslandModels() {
        store->stop();
        main.runUntilIdle();
    }
    IslandModels(const IslandModels&) = delete;
    IslandModels& operator=(const IslandModels&) = delete;

    // What the island's views are built from, without a dispatcher.
    IslandViewEnvironment environment() {
        return {.appearance = appearance,
                .frameClock = clock,
                .continuousClock = time,
                .wallClock = wallClock,
                .store = *store,
                .navigation = navigation,
                .preferences = &preferences};
    }

    // What the island surface and the overlay are built from: the views' environment with the dispatcher,
    // and the hand-run executor.
    HUDSurfaceEnvironment surfaceEnvironment() {
        IslandViewEnvironment views = environment();
        views.dispatcher = &dispatcher;
        return {.views = views, .mainExecutor = main};
    }

    FakeSystemAppearance system;
    AppearanceModel appearance{system};
    FrameClock clock;
    ManualWallClock wallClock{WallInstant::fromEpoch(Duration::seconds(1'700'000'000))};
    ManualTimeSource time;
    ManualExecutor main;
    std::shared_ptr<EventRouter> router =
        std::make_shared<EventRouter>(time, main, PresentationPolicy::defaultPolicy());
    std::shared_ptr<HUDStore> store = HUDStore::create(SerialEventRouter(router, main), time, main);
    HUDNavigationModel navigation;
    HUDPreferencesModel preferences;
    RecordingWorkspaceClient workspace;
    ComponentRegistry registry;
    ActionDispatcher dispatcher{workspace, registry};
};

}  // namespace nimbrel::testing_support
