#pragma once

#include "app/design/ResolvedMotionBehavior.h"
#include "core/appearance/RGBAColor.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/settings/AppearanceSettings.h"

namespace nimbrel {

class SystemAppearanceClient;

// How the island should look for this user: the appearance settings, the system's four accessibility
// display options and what they decide together (the accent colour, whether contrast is wanted), as
// observable values that notify only on a real change. Views read and observe what they draw with, so
// that every change is drawn at once; only applySettings and the system's changes write them. Main thread
// only (its operations check so in debug builds).
class AppearanceModel {
public:
    // Reads the system's display options and accent once and follows their changes until stop().
    explicit AppearanceModel(SystemAppearanceClient& system);
    AppearanceModel(const AppearanceModel&) = delete;
    AppearanceModel& operator=(const AppearanceModel&) = delete;

    ObservableReader<AccentChoice> accent() const { return ObservableReader(accent_); }
    ObservableReader<AnimationIntensity> animationIntensity() const { return ObservableReader(animationIntensity_); }
    ObservableReader<double> sizeScale() const { return ObservableReader(sizeScale_); }
    ObservableReader<double> materialOpacity() const { return ObservableReader(materialOpacity_); }
    ObservableReader<bool> contrastOutlinePreferred() const { return ObservableReader(contrastOutlinePreferred_); }
    ObservableReader<LockScreenGlassStyle> lockScreenGlassStyle() const {
        return ObservableReader(lockScreenGlassStyle_);
    }
    ObservableReader<double> lockScreenGlassFrost() const { return ObservableReader(lockScreenGlassFrost_); }
    ObservableReader<LockScreenWidgetSize> lockScreenWidgetSize() const {
        return ObservableReader(lockScreenWidgetSize_);
    }
    ObservableReader<bool> lockCompatibilityRequested() const { return ObservableReader(lockCompatibilityRequested_); }
    ObservableReader<bool> reduceMotion() const { return ObservableReader(reduceMotion_); }
    ObservableReader<bool> reduceTransparency() const { return ObservableReader(reduceTransparency_); }
    ObservableReader<bool> systemIncreaseContrast() const { return ObservableReader(systemIncreaseContrast_); }
    ObservableReader<bool> differentiateWithoutColor() const { return ObservableReader(differentiateWithoutColor_); }

    // Copies the nine settings-backed values (the System page options belong to the preferences model).
    void applySettings(const AppearanceSettings& settings);
    // Stops following the system's display options. Safe to call more than once.
    void stop();

    // Rims and borders use the contrast stroke when the system's Increase Contrast or the user's
    // contrast outline is on.
    ObservableReader<bool> contrastWanted() const { return ObservableReader(contrastWanted_); }
    // The accent colour of the current choice: the system's accent for the system choice.
    ObservableReader<RGBAColor> accentColor() const { return ObservableReader(accentColor_); }

    // Off when the intensity is off; reduced when it is reduced, or standard with Reduce Motion on.
    ResolvedMotionBehavior motionBehavior() const;
    // The system offers its native glass and Reduce Transparency is off.
    bool nativeGlassAvailable() const;
    // size × the size scale kept in 0.8...1.6, never under 10 points.
    double scaledFontSize(double size) const;
    // The same for media text, whose factor is kept in 1.0...1.6 so it never shrinks.
    double scaledMediaFontSize(double size) const;

private:
    void refreshFromSystem();
    // Writes the values that settings and the system decide together.
    void refreshDerived();

    ObservableValue<AccentChoice> accent_{AccentChoice::system};
    ObservableValue<AnimationIntensity> animationIntensity_{AnimationIntensity::standard};
    ObservableValue<double> sizeScale_{1.0};
    ObservableValue<double> materialOpacity_{0.85};
    ObservableValue<bool> contrastOutlinePreferred_{false};
    ObservableValue<LockScreenGlassStyle> lockScreenGlassStyle_{LockScreenGlassStyle::clear};
    ObservableValue<double> lockScreenGlassFrost_{0.0};
    ObservableValue<LockScreenWidgetSize> lockScreenWidgetSize_{LockScreenWidgetSize::compact};
    ObservableValue<bool> lockCompatibilityRequested_{false};
    ObservableValue<bool> reduceMotion_{false};
    ObservableValue<bool> reduceTransparency_{false};
    ObservableValue<bool> systemIncreaseContrast_{false};
    ObservableValue<bool> differentiateWithoutColor_{false};
    ObservableValue<bool> contrastWanted_{false};
    ObservableValue<RGBAColor> accentColor_;

    ThreadAffinity affinity_{"AppearanceModel"};
    SystemAppearanceClient& system_;
    Subscription systemObservation_;
};

}  // namespace nimbrel
