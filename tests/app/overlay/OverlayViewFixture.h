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
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {

// The island's views on the offscreen platform: a HUD store on a hand-run clock, the models they read, a
// frame clock the test steps and a wall clock it sets. A display 400 points wide and 100 high, its
// island at the top edge: the compact and peek shapes, and a camera housing 100 × 32 in the middle when
// `withHousing`.
class OverlayViewFixture : public ::testing::Test {
protected:
    OverlayViewFixture();
    ~OverlayViewFixture() override;

    static void SetUpTestSuite();

    void setAnimation(AnimationIntensity intensity);

    static HUDFrames frames(bool withHousing);

    IslandViewEnvironment environment();

    // What the island surface and the overlay are built from: the views' environment with a dispatcher,
    // the test's clock and executor.
    HUDSurfaceEnvironment surfaceEnvironment();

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
