#pragma once

#include <optional>

#include "app/design/RGBAColor.h"
#include "app/design/ResolvedMotionBehavior.h"
#include "core/concurrency/ObservableValue.h"
#include "core/settings/AppearanceSettings.h"

namespace nimbrel {

class SystemAppearanceClient;

// How the island should look for this user: the appearance settings and the system's four
// accessibility display options, as observable values that notify only on a real change. Views observe
// the members; only applySettings and the system's option changes write them. Main thread only.
class AppearanceModel {
public:
    // Reads the system's display options once and follows their changes until stop().
    explicit AppearanceModel(SystemAppearanceClient& system);
    AppearanceModel(const AppearanceModel&) = delete;
    AppearanceModel& operator=(const AppearanceModel&) = delete;
    ~AppearanceModel();

    ObservableValue<AccentChoice> accent{AccentChoice::system};
    ObservableValue<AnimationIntensity> animationIntensity{AnimationIntensity::standard};
    ObservableValue<double> sizeScale{1.0};
    ObservableValue<double> materialOpacity{0.85};
    ObservableValue<bool> contrastOutlinePreferred{false};
    ObservableValue<LockScreenGlassStyle> lockScreenGlassStyle{LockScreenGlassStyle::clear};
    ObservableValue<double> lockScreenGlassFrost{0.0};
    ObservableValue<LockScreenWidgetSize> lockScreenWidgetSize{LockScreenWidgetSize::compact};
    ObservableValue<bool> lockScreenUsesPrivateSpace{false};
    ObservableValue<bool> reduceMotion{false};
    ObservableValue<bool> reduceTransparency{false};
    ObservableValue<bool> systemIncreaseContrast{false};
    ObservableValue<bool> differentiateWithoutColor{false};

    // Copies the nine settings-backed values (the System page options belong to the preferences model).
    void applySettings(const AppearanceSettings& settings);
    // Stops following the system's display options. Safe to call more than once.
    void stop();

    // Off when the intensity is off; reduced when it is reduced, or standard with Reduce Motion on.
    ResolvedMotionBehavior motionBehavior() const;
    // Rims and borders use the contrast stroke when the system's Increase Contrast or the user's
    // contrast outline is on.
    bool contrastWanted() const;
    // The accent colour of the current choice.
    RGBAColor accentColor() const;
    // The system offers its native glass and Reduce Transparency is off.
    bool nativeGlassAvailable() const;
    // size × the size scale kept in 0.8...1.6, never under 10 points.
    double scaledFontSize(double size) const;
    // The same for media text, whose factor is kept in 1.0...1.6 so it never shrinks.
    double scaledMediaFontSize(double size) const;

private:
    void refreshAccessibilityFlags();

    SystemAppearanceClient& system_;
    std::optional<ObserverToken> observer_;
};

}  // namespace nimbrel
