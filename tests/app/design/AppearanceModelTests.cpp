#include "app/design/AppearanceModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/design/DesignTokens.h"
#include "tests/app/design/FakeSystemAppearance.h"

namespace nimbrel {
namespace {

using testing_support::FakeSystemAppearance;

// Counts the notifications of every observable value.
struct NotificationCounter {
    int count = 0;
    std::vector<Subscription> observations;
    explicit NotificationCounter(const AppearanceModel& model) {
        observe(model.accent(), model.animationIntensity(), model.sizeScale(), model.materialOpacity(),
                model.contrastOutlinePreferred(), model.lockScreenGlassStyle(), model.lockScreenGlassFrost(),
                model.lockScreenWidgetSize(), model.lockScreenUsesPrivateSpace(), model.reduceMotion(),
                model.reduceTransparency(), model.systemIncreaseContrast(), model.differentiateWithoutColor());
    }
    template <typename... Readers>
    void observe(Readers... readers) {
        (observations.push_back(readers.addObserver([this](const auto&) { ++count; })), ...);
    }
};

TEST(AppearanceModelTest, ReadsTheSystemOptionsAtCreationAndFollowsTheirChangesUntilStopped) {
    FakeSystemAppearance system;
    system.options.increaseContrast = true;
    AppearanceModel model(system);
    EXPECT_TRUE(model.systemIncreaseContrast().value());
    EXPECT_FALSE(model.reduceMotion().value());
    EXPECT_TRUE(model.contrastWanted());

    system.changeOptions({.reduceMotion = true, .reduceTransparency = true, .increaseContrast = false, .differentiateWithoutColor = true});
    EXPECT_TRUE(model.reduceMotion().value());
    EXPECT_TRUE(model.reduceTransparency().value());
    EXPECT_FALSE(model.systemIncreaseContrast().value());
    EXPECT_TRUE(model.differentiateWithoutColor().value());
    EXPECT_EQ(model.motionBehavior(), ResolvedMotionBehavior::reduced);

    model.stop();
    model.stop();
    EXPECT_EQ(system.observerCount(), 0u);
    system.changeOptions({});
    EXPECT_TRUE(model.reduceMotion().value());
}

TEST(AppearanceModelTest, DestroyingTheModelRemovesItsObserver) {
    FakeSystemAppearance system;
    { AppearanceModel model(system); }
    EXPECT_EQ(system.observerCount(), 0u);
}

TEST(AppearanceModelTest, ApplyingSettingsNotifiesOnlyRealChanges) {
    FakeSystemAppearance system;
    AppearanceModel model(system);
    NotificationCounter counter(model);

    AppearanceSettings settings;
    model.applySettings(settings);
    EXPECT_EQ(counter.count, 0) << "the defaults equal the initial values";

    settings.accent = AccentChoice::teal;
    settings.sizeScale = 1.25;
    settings.lockScreenGlassStyle = LockScreenGlassStyle::frosted;
    settings.systemPage.showsStatus = false;  // not the appearance model's
    model.applySettings(settings);
    EXPECT_EQ(counter.count, 3);
    model.applySettings(settings);
    EXPECT_EQ(counter.count, 3);
    EXPECT_EQ(model.accentColor(), DesignTokens::systemTeal);

    settings.materialOpacity = std::numeric_limits<double>::quiet_NaN();
    model.applySettings(settings);
    model.applySettings(settings);
    EXPECT_EQ(counter.count, 5) << "a NaN never equals the stored value";
}

TEST(AppearanceModelTest, MotionBehaviorCombinesIntensityAndReduceMotion) {
    struct Case { AnimationIntensity intensity; bool reduceMotion; ResolvedMotionBehavior expected; };
    const Case cases[] = {
        {AnimationIntensity::off, false, ResolvedMotionBehavior::off},
        {AnimationIntensity::off, true, ResolvedMotionBehavior::off},
        {AnimationIntensity::reduced, false, ResolvedMotionBehavior::reduced},
        {AnimationIntensity::standard, false, ResolvedMotionBehavior::full},
        {AnimationIntensity::standard, true, ResolvedMotionBehavior::reduced},
    };
    for (const Case& c : cases) {
        FakeSystemAppearance system;
        system.options.reduceMotion = c.reduceMotion;
        AppearanceModel model(system);
        AppearanceSettings settings;
        settings.animationIntensity = c.intensity;
        model.applySettings(settings);
        EXPECT_EQ(model.motionBehavior(), c.expected) << static_cast<int>(c.intensity) << " " << c.reduceMotion;
    }
}

TEST(AppearanceModelTest, FontSizesFollowTheClampedScaleAndNeverGoUnderTenPoints) {
    struct Case { double scale; double size; double plain; double media; };
    const Case cases[] = {
        {0.5, 13, 10.4, 13},  {0.5, 11, 10, 11}, {2.0, 13, 20.8, 20.8},
        {0.9, 13, 11.7, 13},  {1.25, 8, 10, 10}, {std::nan(""), 13, 10.4, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        FakeSystemAppearance system;
        AppearanceModel model(system);
        AppearanceSettings settings;
        settings.sizeScale = c.scale;
        model.applySettings(settings);
        EXPECT_NEAR(model.scaledFontSize(c.size), c.plain, 1e-9);
        EXPECT_NEAR(model.scaledMediaFontSize(c.size), c.media, 1e-9);
    }
}

TEST(AppearanceModelTest, NativeGlassNeedsTheNewSystemAndTransparency) {
    FakeSystemAppearance system;
    AppearanceModel model(system);
    EXPECT_FALSE(model.nativeGlassAvailable());
    system.version = {26, 0, 0};
    EXPECT_TRUE(model.nativeGlassAvailable());
    system.changeOptions({.reduceTransparency = true});
    EXPECT_FALSE(model.nativeGlassAvailable());
}

}  // namespace
}  // namespace nimbrel
