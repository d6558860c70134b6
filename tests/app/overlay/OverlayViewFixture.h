#pragma once

#include <gtest/gtest.h>

#include "core/display/HUDFrames.h"
#include "core/settings/SettingsSchema.h"
#include "tests/support/IslandModels.h"

namespace nimbrel {

// The island's views on the offscreen platform, over the island's models (a HUD store on a hand-run
// clock, a frame clock the test steps and a wall clock it sets). A display 400 points wide and 100 high,
// its island at the top edge: the compact and peek shapes, and a camera housing 100 × 32 in the middle
// when `withHousing`.
class OverlayViewFixture : public ::testing::Test, protected testing_support::IslandModels {
protected:
    static void SetUpTestSuite();

    void setAnimation(AnimationIntensity intensity);

    static HUDFrames frames(bool withHousing);

    AppearanceSettings settings;
};

}  // namespace nimbrel
