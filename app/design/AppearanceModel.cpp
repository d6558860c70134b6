#include "app/design/AppearanceModel.h"

#include <algorithm>

#include "app/design/AccentColor.h"
#include "app/design/IslandGlass.h"
#include "app/design/SystemAppearanceClient.h"

namespace nimbrel {
namespace {

constexpr double minimumFontSize = 10;

// The factor kept in lower...1.6; a NaN scale uses the lower bound.
double clampedFactor(double scale, double lower) { return scale > lower ? std::min(scale, 1.6) : lower; }

}  // namespace

AppearanceModel::AppearanceModel(SystemAppearanceClient& system) : system_(system) {
    refreshAccessibilityFlags();
    // The client calls on the main thread and this model removes its observer in stop() or when it is
    // destroyed, so the handler never outlives the model.
    observer_ = system_.addDisplayOptionsObserver([this] { refreshAccessibilityFlags(); });
}

AppearanceModel::~AppearanceModel() { stop(); }

void AppearanceModel::applySettings(const AppearanceSettings& settings) {
    accent.set(settings.accent);
    animationIntensity.set(settings.animationIntensity);
    sizeScale.set(settings.sizeScale);
    materialOpacity.set(settings.materialOpacity);
    contrastOutlinePreferred.set(settings.contrastOutline);
    lockScreenGlassStyle.set(settings.lockScreenGlassStyle);
    lockScreenGlassFrost.set(settings.lockScreenGlassFrost);
    lockScreenWidgetSize.set(settings.lockScreenWidgetSize);
    lockScreenUsesPrivateSpace.set(settings.lockScreenUsesPrivateSpace);
}

void AppearanceModel::stop() {
    if (!observer_) return;
    system_.removeDisplayOptionsObserver(*observer_);
    observer_.reset();
}

ResolvedMotionBehavior AppearanceModel::motionBehavior() const {
    switch (animationIntensity.value()) {
    case AnimationIntensity::off: return ResolvedMotionBehavior::off;
    case AnimationIntensity::reduced: return ResolvedMotionBehavior::reduced;
    case AnimationIntensity::standard: break;
    }
    return reduceMotion.value() ? ResolvedMotionBehavior::reduced : ResolvedMotionBehavior::full;
}

bool AppearanceModel::contrastWanted() const {
    return systemIncreaseContrast.value() || contrastOutlinePreferred.value();
}

RGBAColor AppearanceModel::accentColor() const {
    return nimbrel::accentColor(accent.value(), system_.controlAccentColor());
}

bool AppearanceModel::nativeGlassAvailable() const {
    return IslandGlass::nativeGlassAvailable(system_.operatingSystemVersion(), reduceTransparency.value());
}

double AppearanceModel::scaledFontSize(double size) const {
    return std::max(minimumFontSize, size * clampedFactor(sizeScale.value(), 0.8));
}

double AppearanceModel::scaledMediaFontSize(double size) const {
    return std::max(minimumFontSize, size * clampedFactor(sizeScale.value(), 1.0));
}

void AppearanceModel::refreshAccessibilityFlags() {
    const AccessibilityDisplayOptions options = system_.accessibilityDisplayOptions();
    reduceMotion.set(options.reduceMotion);
    reduceTransparency.set(options.reduceTransparency);
    systemIncreaseContrast.set(options.increaseContrast);
    differentiateWithoutColor.set(options.differentiateWithoutColor);
}

}  // namespace nimbrel
