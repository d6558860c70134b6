/*
 * Starts the Qt application before a suite's first test and applies the kept settings whole, so a
 * size scale set earlier survives a later change of animation.
 */
#include "tests/app/expanded/ExpandedViewFixture.h"

#include "tests/support/QtApplication.h"

namespace nimbrel {

ExpandedViewFixture::ExpandedViewFixture() = default;

ExpandedViewFixture::~ExpandedViewFixture() = default;

void ExpandedViewFixture::SetUpTestSuite() {
    testing_support::qtApplication();
}

void ExpandedViewFixture::setSizeScale(double scale) {
    settings.sizeScale = scale;
    appearance.applySettings(settings);
}

void ExpandedViewFixture::setAnimation(AnimationIntensity intensity) {
    settings.animationIntensity = intensity;
    appearance.applySettings(settings);
}

}  // namespace nimbrel
