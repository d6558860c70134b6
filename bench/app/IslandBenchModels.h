#pragma once

// The models the island's views read in a benchmark: a HUD store on hand-run clocks, active and consuming,
// with a still system appearance and a workspace that opens nothing.
#include <memory>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/design/HUDNavigationModel.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/overlay/HUDSurfaceEnvironment.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "app/shell/HUDStore.h"
#include "bench/app/OffscreenBench.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/EventRouter.h"
#include "core/events/PresentationPolicy.h"
#include "core/events/SerialEventRouter.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"

namespace nimbrel::bench {

struct IslandBenchModels {
    IslandBenchModels() {
        store->startConsuming();
        store->apply(HUDInput::activate());
        main.runUntilIdle();
    }
    ~IslandBenchModels() {
        store->stop();
        main.runUntilIdle();
    }
    IslandBenchModels(const IslandBenchModels&) = delete;
    IslandBenchModels& operator=(const IslandBenchModels&) = delete;

    // What the island's surface is built from.
    HUDSurfaceEnvironment surfaceEnvironment() {
        return {.views = {.appearance = appearance,
                          .frameClock = clock,
                          .continuousClock = time,
                          .wallClock = wallClock,
                          .store = *store,
                          .navigation = navigation,
                          .dispatcher = &dispatcher,
                          .preferences = &preferences},
                .mainExecutor = main};
    }

    StillSystem system;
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
    NoWorkspace workspace;
    ComponentRegistry registry;
    ActionDispatcher dispatcher{workspace, registry};
};

}  // namespace nimbrel::bench
