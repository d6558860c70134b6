#include "tests/app/overlay/OverlayViewFixture.h"

#include "tests/support/QtApplication.h"

namespace nimbrel {

OverlayViewFixture::OverlayViewFixture() = default;

OverlayViewFixture::~OverlayViewFixture() {
    store->stop();
    main.runUntilIdle();
}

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

IslandViewEnvironment OverlayViewFixture::environment() {
    return {.appearance = appearance,
            .frameClock = clock,
            .continuousClock = time,
            .wallClock = wallClock,
            .store = *store,
            .navigation = navigation,
            .preferences = &preferences};
}

HUDSurfaceEnvironment OverlayViewFixture::surfaceEnvironment() {
    IslandViewEnvironment views = environment();
    views.dispatcher = &dispatcher;
    return {.views = views, .mainExecutor = main};
}

}  // namespace nimbrel
