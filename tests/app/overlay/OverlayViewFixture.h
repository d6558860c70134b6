#pragma once

#include <gtest/gtest.h>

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
#include "core/settings/SettingsSchema.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {

// The island's views on the offscreen platform: a HUD store on a hand-run clock, the models they read, a
// frame clock the test steps and a wall clock it sets. A display 400 points wide and 100 high, its
// island at the top edge: the compact and peek shapes, and a camera housing 100 × 32 in the middle when
// `withHousing`.
class OverlayViewFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::qtApplication(); }

    ~OverlayViewFixture() override {
        store->stop();
        main.runUntilIdle();
    }

    void setAnimation(AnimationIntensity intensity) {
        settings.animationIntensity = intensity;
        appearance.applySettings(settings);
    }

    static HUDFrames frames(bool withHousing) {
        HUDFrames result;
        result.panel = {0, 0, 400, 100};
        result.compact = {50, 68, 300, 32};
        result.peek = {40, 64, 320, 36};
        if (withHousing) result.obstruction = TopObstruction::camera({150, 68, 100, 32});
        return result;
    }

    IslandViewEnvironment environment() {
        return {.appearance = appearance,
                .frameClock = clock,
                .continuousClock = time,
                .wallClock = wallClock,
                .store = *store,
                .navigation = navigation,
                .preferences = &preferences};
    }

    // What the island surface and the overlay are built from: the views' environment with a dispatcher,
    // the test's clock and executor.
    HUDSurfaceEnvironment surfaceEnvironment() {
        IslandViewEnvironment views = environment();
        views.dispatcher = &dispatcher;
        return {.views = views, .mainExecutor = main};
    }

    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance{system};
    AppearanceSettings settings;
    FrameClock clock;
    ManualWallClock wallClock{WallInstant::fromEpoch(Duration::seconds(1'700'000'000))};
    ManualTimeSource time;
    ManualExecutor main;
    std::shared_ptr<EventRouter> router =
        std::make_shared<EventRouter>(time, main, PresentationPolicy::defaultPolicy());
    std::shared_ptr<HUDStore> store = HUDStore::create(SerialEventRouter(router, main), time, main);
    HUDNavigationModel navigation;
    HUDPreferencesModel preferences;
    testing_support::RecordingWorkspaceClient links;
    ComponentRegistry registry;
    ActionDispatcher dispatcher{links, registry};
};

}  // namespace nimbrel
