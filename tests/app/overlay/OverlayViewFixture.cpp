/*
 * Gives the view tests their Qt application, requested before a suite's first test builds a
 * widget, a way to switch the animation setting, and fixed frames whose compact and peek shapes
 * both end at y = 100.
 */
#include "tests/app/overlay/OverlayViewFixture.h"

#include "tests/support/QtApplication.h"

namespace nimbrel {

void OverlayViewFixture::SetUpTestSuite() {
    testing_support::qtApplication();
}

void OverlayViewFixture::setAnimation(AnimationIntensity intensity) {
    settings.animationIntensity = intensity;
    appearance.applySettings(settings);
}

HUDFrames OverlayViewFixture::frames(bool withHousing) {
    HUDFrames result;
    result.panel = {0, 0, 400, 100};
    result.compact = {50, 68, 300, 32};
    result.peek = {40, 64, 320, 36};
    if (withHousing) result.obstruction = TopObstruction::camera({150, 68, 100, 32});
    return result;
}

}  // namespace nimbrel
