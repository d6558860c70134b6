/*
 * Pins the look of the two glass surfaces as pure functions of their inputs. The island tests
 * decide when native glass may be used, then check the fill, border and tint of the fallback and
 * native looks. The lock screen tests check which rendering mode is chosen and how opaque each
 * style becomes.
 */
#include "app/design/IslandGlass.h"
#include "app/design/LockGlassLook.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/design/DesignTokens.h"

namespace nimbrel {
namespace {

// The accent is blue and the caller's tint red, so a result shows which of the two was used.
const RGBAColor accent = RGBAColor::bytes(10, 132, 255);
const RGBAColor callerTint = RGBAColor::bytes(200, 10, 10);

// The major version decides: 15.9.9 fails despite its high minor number, and 27.1.0 passes. The
// second argument is the reduce transparency setting, which rules native glass out even on 26.
TEST(IslandGlassTest, NativeGlassNeedsVersion26AndTransparency) {
    using Version = OperatingSystemVersion;
    EXPECT_TRUE(IslandGlass::nativeGlassAvailable(Version{26, 0, 0}, false));
    EXPECT_TRUE(IslandGlass::nativeGlassAvailable(Version{27, 1, 0}, false));
    EXPECT_FALSE(IslandGlass::nativeGlassAvailable(Version{26, 0, 0}, true));
    EXPECT_FALSE(IslandGlass::nativeGlassAvailable(Version{15, 9, 9}, false));
    EXPECT_FALSE(IslandGlass::nativeGlassAvailable(std::nullopt, false)) << "a Linux desktop has no version";
}

TEST(IslandGlassTest, FallbackFillsByRoleTintAndTransparency) {
    struct Case {
        std::string name;
        IslandGlassRole role;
        std::optional<RGBAColor> tint;
        bool reduceTransparency;
        RGBAColor fill;
    };
    // With transparency on, a prominent surface takes the caller's tint and falls back to the
    // accent at the same 0.22 opacity. With transparency reduced the tint is dropped, and the fill
    // is a grey level that depends only on the role.
    const Case cases[] = {
        {"control ignores the tint", IslandGlassRole::control, callerTint, false, DesignTokens::fillQuaternary},
        {"prominent with tint", IslandGlassRole::prominent, callerTint, false, callerTint.withOpacity(0.22)},
        {"prominent uses the accent", IslandGlassRole::prominent, std::nullopt, false, accent.withOpacity(0.22)},
        {"drop target uses the accent", IslandGlassRole::dropTarget, std::nullopt, false, accent.withOpacity(0.14)},
        {"opaque prominent", IslandGlassRole::prominent, callerTint, true, RGBAColor::white(0.16)},
        {"opaque control", IslandGlassRole::control, std::nullopt, true, RGBAColor::white(0.11)},
        {"opaque drop target", IslandGlassRole::dropTarget, callerTint, true, RGBAColor::white(0.11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The braces hold reduce transparency, increased contrast and the accent, in that order.
        EXPECT_EQ(IslandGlass::fallbackLook(c.role, c.tint, {c.reduceTransparency, false, accent}).fill, c.fill);
    }
}

// The second flag in the braces is the only difference within each pair of calls. It widens the
// fallback border from 0.5 to 1.0 and changes its colour, and it makes a border appear on native
// glass.
TEST(IslandGlassTest, FallbackAlwaysHasABorderWhileNativeGlassHasOneOnlyForContrast) {
    EXPECT_EQ(IslandGlass::fallbackLook(IslandGlassRole::control, std::nullopt, {false, false, accent}).border,
              (StrokeStyle{DesignTokens::artworkStroke, 0.5}));
    EXPECT_EQ(IslandGlass::fallbackLook(IslandGlassRole::control, std::nullopt, {false, true, accent}).border,
              (StrokeStyle{DesignTokens::contrastStroke, 1.0}));
    EXPECT_FALSE(IslandGlass::nativeLook(IslandGlassRole::control, std::nullopt, false, {false, false, accent}).border);
    EXPECT_TRUE(IslandGlass::nativeLook(IslandGlassRole::control, std::nullopt, false, {false, true, accent}).border);
}

// The third argument is true in all three calls. A control without a caller tint still gets none.
// With one it is tinted, but in the accent at 0.14, not in the caller's colour. A drop target
// needs no caller tint and gets 0.2.
TEST(IslandGlassTest, NativeGlassIsTintedWithTheAccentOnlyWhenAsked) {
    EXPECT_FALSE(IslandGlass::nativeLook(IslandGlassRole::control, std::nullopt, true, {false, false, accent}).tint);
    EXPECT_EQ(IslandGlass::nativeLook(IslandGlassRole::control, callerTint, true, {false, false, accent}).tint,
              accent.withOpacity(0.14));
    EXPECT_EQ(IslandGlass::nativeLook(IslandGlassRole::dropTarget, std::nullopt, true, {false, false, accent}).tint,
              accent.withOpacity(0.2));
}

TEST(LockGlassLookTest, RenderingModeFollowsTheFirstRuleThatHolds) {
    using M = LockGlassRenderingMode;
    struct Case {
        std::string name;
        LockGlassInputs inputs;
        M mode;
    };
    // The backdrop is optional because unknown differs from absent: only a definite false can lead
    // to the translucent mode.
    const auto inputs = [](bool compatibility, std::optional<bool> backdrop, bool reduceTransparency, bool native) {
        LockGlassInputs in;
        in.compatibilityRequested = compatibility;
        in.hasBackdrop = backdrop;
        in.reduceTransparency = reduceTransparency;
        in.nativeGlassSystem = native;
        return in;
    };
    // The first row meets every condition at once, so it shows that reduce transparency comes
    // first. The second drops that condition and lands on native glass, the third drops that too
    // and reaches translucent. The last three each break one part of the translucent rule and end
    // at legacy.
    const Case cases[] = {
        {"reduce transparency", inputs(true, false, true, true), M::opaque},
        {"native system", inputs(true, false, false, true), M::nativeGlass},
        {"compatibility mode", inputs(true, false, false, false), M::translucent},
        {"compatibility mode with a backdrop", inputs(true, true, false, false), M::legacy},
        {"compatibility mode off", inputs(false, false, false, false), M::legacy},
        {"no backdrop model", inputs(true, std::nullopt, false, false), M::legacy},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LockGlassLook::mode(c.inputs), c.mode) << c.name;
}

TEST(LockGlassLookTest, WashRisesWithMaterialOpacityAndStaysInRange) {
    using S = LockScreenGlassStyle;
    struct Case {
        double opacity;
        S style;
        double wash;
    };
    // The two upper glass rows differ by 0.27 in wash over 0.45 in opacity, a slope of 0.6. An
    // opacity of 0.2 gives the same wash as 0.4, and 5.0 the same as 1.0, so input outside that
    // range is harmless.
    const Case cases[] = {
        {0.85, S::glass, 0.31},  {0.4, S::glass, 0.04},   {0.2, S::glass, 0.04}, {0.4, S::clear, 0.0},
        {1.0, S::frosted, 0.50}, {5.0, S::frosted, 0.50}, {1.0, S::clear, 0.34},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LockGlassLook::legacyWashOpacity(c.opacity, c.style), c.wash, 1e-12) << c.opacity;
    }
    EXPECT_EQ(LockGlassLook::translucentFillOpacity(S::clear), 0.40);
    EXPECT_EQ(LockGlassLook::translucentFillOpacity(S::glass), 0.55);
    EXPECT_EQ(LockGlassLook::translucentFillOpacity(S::frosted), 0.72);
}

}  // namespace
}  // namespace nimbrel
