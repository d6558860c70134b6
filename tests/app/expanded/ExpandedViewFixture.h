#pragma once

#include <gtest/gtest.h>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {

// The views of the expanded island on the offscreen platform, with an appearance the test can change
// and a frame clock it steps by hand.
class ExpandedViewFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::qtApplication(); }

    void setSizeScale(double scale) {
        settings.sizeScale = scale;
        appearance.applySettings(settings);
    }
    void setAnimation(AnimationIntensity intensity) {
        settings.animationIntensity = intensity;
        appearance.applySettings(settings);
    }

    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance{system};
    AppearanceSettings settings;
    FrameClock clock;
};

}  // namespace nimbrel
