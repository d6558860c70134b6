/*
 * Joins the user's appearance settings and the system's accessibility options into observable
 * values. applySettings() and refreshFromSystem() each write their own inputs and then call
 * refreshDerived() for the values that depend on both. Motion behaviour, glass availability and
 * font sizes are not stored but worked out at each call.
 */
#include "app/design/AppearanceModel.h"

#include <algorithm>

#include "app/design/AccentColor.h"
#include "app/design/IslandGlass.h"
#include "platform/appearance/SystemAppearanceClient.h"

namespace nimbrel {
namespace {

constexpr double minimumFontSize = 10;

// The factor kept in lower...1.6; a NaN scale uses the lower bound.
double clampedFactor(double scale, double lower) {
    return scale > lower ? std::min(scale, 1.6) : lower;
}

}  // namespace

// The client calls on the main thread, and the subscription goes with the model.
AppearanceModel::AppearanceModel(SystemAppearanceClient& system)
    : system_(system), systemObservation_(system_.addDisplayOptionsObserver([this] { refreshFromSystem(); })) {
    // The observer reports later changes, so the present options are read here. The subscription
    // is declared last, so it is destroyed before the values its callback writes.
    refreshFromSystem();
}

void AppearanceModel::applySettings(const AppearanceSettings& settings) {
    affinity_.check();
    accent_.set(settings.accent);
    animationIntensity_.set(settings.animationIntensity);
    sizeScale_.set(settings.sizeScale);
    materialOpacity_.set(settings.materialOpacity);
    contrastOutlinePreferred_.set(settings.contrastOutline);
    lockScreenGlassStyle_.set(settings.lockScreenGlassStyle);
    lockScreenGlassFrost_.set(settings.lockScreenGlassFrost);
    lockScreenWidgetSize_.set(settings.lockScreenWidgetSize);
    lockCompatibilityRequested_.set(settings.lockCompatibilityRequested);
    refreshDerived();
}

void AppearanceModel::stop() {
    affinity_.check();
    systemObservation_.reset();
}

ResolvedMotionBehavior AppearanceModel::motionBehavior() const {
    // Off wins over everything, and the system's Reduce Motion matters only at standard intensity.
    switch (animationIntensity_.value()) {
    case AnimationIntensity::off:
        return ResolvedMotionBehavior::off;
    case AnimationIntensity::reduced:
        return ResolvedMotionBehavior::reduced;
    case AnimationIntensity::standard:
        break;
    }
    return reduceMotion_.value() ? ResolvedMotionBehavior::reduced : ResolvedMotionBehavior::full;
}

bool AppearanceModel::nativeGlassAvailable() const {
    return IslandGlass::nativeGlassAvailable(system_.operatingSystemVersion(), reduceTransparency_.value());
}

double AppearanceModel::scaledFontSize(double size) const {
    // The floor applies after scaling: size 12 at scale 0.5 uses factor 0.8, giving 9.6, which is
    // raised to 10.
    return std::max(minimumFontSize, size * clampedFactor(sizeScale_.value(), 0.8));
}

double AppearanceModel::scaledMediaFontSize(double size) const {
    // Size 12 at scale 0.5 stays 12 here, as the factor does not go below 1.
    return std::max(minimumFontSize, size * clampedFactor(sizeScale_.value(), 1.0));
}

void AppearanceModel::refreshFromSystem() {
    affinity_.check();
    const AccessibilityDisplayOptions options = system_.accessibilityDisplayOptions();
    reduceMotion_.set(options.reduceMotion);
    reduceTransparency_.set(options.reduceTransparency);
    systemIncreaseContrast_.set(options.increaseContrast);
    differentiateWithoutColor_.set(options.differentiateWithoutColor);
    refreshDerived();
}

// Written after the values they derive from: an observer of a derived value reads every value as it now
// stands.
void AppearanceModel::refreshDerived() {
    contrastWanted_.set(systemIncreaseContrast_.value() || contrastOutlinePreferred_.value());
    // The namespace is spelled out because the member accentColor() hides the free function.
    accentColor_.set(nimbrel::accentColor(accent_.value(), system_.controlAccentColor()));
}

}  // namespace nimbrel
