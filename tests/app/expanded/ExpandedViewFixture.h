#pragma once

#include <gtest/gtest.h>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "tests/support/FakeSystemAppearance.h"

namespace nimbrel {

// The views of the expanded island on the offscreen platform, with an appearance the test can change
// and a frame clock it steps by hand.
class ExpandedViewFixture : public ::testing::Test {
protected:
    ExpandedViewFixture();
    ~ExpandedViewFixture() override;

    static void SetUpTestSuite();

    void setSizeScale(double scale);
    void setAnimation(AnimationIntensity intensity);

    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance{system};
    AppearanceSettings settings;
    FrameClock clock;
};

}  // namespace nimbrel
