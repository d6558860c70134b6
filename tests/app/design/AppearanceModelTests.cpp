/*
 * Checks how the appearance model merges the user's settings with the system's accent,
 * accessibility options and version into observable values and derived answers. Most tests use a
 * fake system whose changes reach the model at once. The last two use the simulated system, whose
 * changes are posted to a manual executor and arrive only when the test runs it. Settings enter
 * through applySettings, system changes through the observer the model holds until it is stopped
 * or destroyed.
 */
#include "app/design/AppearanceModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "app/design/DesignTokens.h"
#include "core/concurrency/ManualExecutor.h"
#include "platform/simulated/SimulatedSystemAppearance.h"
#include "tests/support/FakeSystemAppearance.h"

namespace nimbrel {
namespace {

using testing_support::FakeSystemAppearance;

// Counts the notifications of every observable value.
struct NotificationCounter {
    // Declared before the subscriptions, so it is destroyed after them and outlives the observers
    // that write to it.
    int count = 0;
    std::vector<Subscription> observations;
    // The combined values accentColor and contrastWanted are not observed, so a new accent choice
    // adds one to the count, not two. The observers capture this, so a counter must stay where it
    // was built.
    explicit NotificationCounter(const AppearanceModel& model) {
        observe(model.accent(), model.animationIntensity(), model.sizeScale(), model.materialOpacity(),
                model.contrastOutlinePreferred(), model.lockScreenGlassStyle(), model.lockScreenGlassFrost(),
                model.lockScreenWidgetSize(), model.lockCompatibilityRequested(), model.reduceMotion(),
                model.reduceTransparency(), model.systemIncreaseContrast(), model.differentiateWithoutColor());
    }
    template <typename... Readers>
    void observe(Readers... readers) {
        (observations.push_back(readers.addObserver([this](const auto&) { ++count; })), ...);
    }
};

TEST(AppearanceModelTest, ReadsTheSystemOptionsAtCreationAndFollowsTheirChangesUntilStopped) {
    FakeSystemAppearance system;
    // Set before the model exists and without a notification, so the model can only learn it by
    // reading the options in its constructor.
    system.options.increaseContrast = true;
    AppearanceModel model(system);
    EXPECT_TRUE(model.systemIncreaseContrast().value());
    EXPECT_FALSE(model.reduceMotion().value());
    // The system's option is enough by itself, as the settings have not asked for a contrast
    // outline.
    EXPECT_TRUE(model.contrastWanted().value());

    system.changeOptions({.reduceMotion = true,
                          .reduceTransparency = true,
                          .increaseContrast = false,
                          .differentiateWithoutColor = true});
    EXPECT_TRUE(model.reduceMotion().value());
    EXPECT_TRUE(model.reduceTransparency().value());
    EXPECT_FALSE(model.systemIncreaseContrast().value());
    EXPECT_TRUE(model.differentiateWithoutColor().value());
    EXPECT_EQ(model.motionBehavior(), ResolvedMotionBehavior::reduced);

    model.stop();
    // A second stop must be harmless.
    model.stop();
    EXPECT_EQ(system.observerCount(), 0u);
    // Clears every option in the fake. The stopped model keeps its last value, so reduceMotion
    // stays true below.
    system.changeOptions({});
    EXPECT_TRUE(model.reduceMotion().value());
}

TEST(AppearanceModelTest, DestroyingTheModelRemovesItsObserver) {
    FakeSystemAppearance system;
    { AppearanceModel model(system); }
    // An observer left behind would let the system call into a destroyed model.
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
    // Accent, size scale and glass style changed, one notification each; showsStatus adds none.
    // Applying the same settings again leaves the count at 3.
    EXPECT_EQ(counter.count, 3);
    model.applySettings(settings);
    EXPECT_EQ(counter.count, 3);
    EXPECT_EQ(model.accentColor().value(), DesignTokens::systemTeal);

    // NaN compares unequal even to itself, so each of the two applications notifies once: 3 + 2 =
    // 5.
    settings.materialOpacity = std::numeric_limits<double>::quiet_NaN();
    model.applySettings(settings);
    model.applySettings(settings);
    EXPECT_EQ(counter.count, 5) << "a NaN never equals the stored value";
}

// What the settings and the system decide together is told when either changes it, and only then.
TEST(AppearanceModelTest, TheAccentColourAndTheContrastFollowTheSettingsAndTheSystem) {
    FakeSystemAppearance system;
    AppearanceModel model(system);
    int accentTold = 0;
    int contrastTold = 0;
    const Subscription accentObservation = model.accentColor().addObserver([&](const RGBAColor&) { ++accentTold; });
    const Subscription contrastObservation = model.contrastWanted().addObserver([&](bool) { ++contrastTold; });
    const RGBAColor green = RGBAColor::bytes(0, 200, 0);

    system.changeAccent(green);
    // With the initial settings the accent shown is the system's, so this change is the first one
    // told.
    EXPECT_EQ(model.accentColor().value(), green);
    AppearanceSettings settings;
    settings.accent = AccentChoice::teal;
    model.applySettings(settings);
    EXPECT_EQ(model.accentColor().value(), DesignTokens::systemTeal);
    system.changeAccent(RGBAColor::bytes(200, 0, 0));
    // Green and then teal make two notifications; the system's later red is hidden behind the
    // chosen teal and adds none.
    EXPECT_EQ(accentTold, 2) << "the system's accent does not show while another is chosen";

    settings.contrastOutline = true;
    model.applySettings(settings);
    EXPECT_TRUE(model.contrastWanted().value());
    // The two sources overlap before the outline is switched off, so the combined value stays true
    // throughout and nothing is told for either step.
    system.changeOptions({.increaseContrast = true});
    settings.contrastOutline = false;
    model.applySettings(settings);
    EXPECT_TRUE(model.contrastWanted().value()) << "the system's Increase Contrast alone";
    system.changeOptions({});
    EXPECT_FALSE(model.contrastWanted().value());
    // Told once when the outline turned contrast on and once when the last of the two sources went
    // away.
    EXPECT_EQ(contrastTold, 2);
}

TEST(AppearanceModelTest, MotionBehaviorCombinesIntensityAndReduceMotion) {
    struct Case {
        AnimationIntensity intensity;
        bool reduceMotion;
        ResolvedMotionBehavior expected;
    };
    // Off wins whatever the system says, and Reduce Motion lowers standard to reduced but never
    // turns motion off altogether.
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
    struct Case {
        double scale;
        double size;
        double plain;
        double media;
    };
    // The scale is held between 0.8 and 1.6: 0.5 gives 13 * 0.8 = 10.4, and 2.0 gives 13 * 1.6 =
    // 20.8. For size 11, 11 * 0.8 = 8.8 is raised to the floor of 10. Media text grows with the
    // scale but does not shrink, so 0.9 leaves 13 at 13 while plain text drops to 11.7. A NaN
    // scale gives the same sizes as the lower limit.
    const Case cases[] = {
        {0.5, 13, 10.4, 13}, {0.5, 11, 10, 11}, {2.0, 13, 20.8, 20.8},
        {0.9, 13, 11.7, 13}, {1.25, 8, 10, 10}, {std::nan(""), 13, 10.4, 13},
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
    // The version is assigned without any notification, so the model has to consult the system at
    // the time of the call rather than keep an answer from its creation.
    system.version = {26, 0, 0};
    EXPECT_TRUE(model.nativeGlassAvailable());
    // Reduce Transparency overrides a system version that is new enough.
    system.changeOptions({.reduceTransparency = true});
    EXPECT_FALSE(model.nativeGlassAvailable());
}

// The model on the system's look as the simulated system describes it, as the program builds it.
TEST(AppearanceModelOnSimulatedSystemTest, EachOptionReachesItsModelValueOnTheMainExecutor) {
    // Each row pairs a field of the simulated state with the model reader that must follow it, so
    // one loop body covers all the options.
    struct Case {
        const char* name;
        bool SimulatedAppearanceState::*option;
        ObservableReader<bool> (AppearanceModel::*value)() const;
    };
    const Case cases[] = {
        {"increase contrast", &SimulatedAppearanceState::increaseContrast, &AppearanceModel::systemIncreaseContrast},
        {"reduce transparency", &SimulatedAppearanceState::reduceTransparency, &AppearanceModel::reduceTransparency},
        {"reduce motion", &SimulatedAppearanceState::reduceMotion, &AppearanceModel::reduceMotion},
        {"differentiate without colour", &SimulatedAppearanceState::differentiateWithoutColor,
         &AppearanceModel::differentiateWithoutColor},
    };
    const auto mainExecutor = std::make_shared<ManualExecutor>();
    for (const auto& [name, option, value] : cases) {
        // A fresh system, client and model for each row, so an option set in one row cannot carry
        // over into the next. Only the executor is shared, and each row drains it.
        SimulatedSystem system;
        SimulatedSystemAppearance client(system, mainExecutor);
        AppearanceModel model(client);
        int notified = 0;
        const Subscription observation = (model.*value)().addObserver([&](bool) { ++notified; });

        // The update changes the simulated state at once, but the news of it waits in the
        // executor's queue until runUntilIdle.
        system.update([option](SimulatedSystemState& state) { state.appearance.*option = true; });
        EXPECT_FALSE((model.*value)().value()) << name << ": nothing reaches the model before the main loop runs";
        mainExecutor->runUntilIdle();

        EXPECT_TRUE((model.*value)().value()) << name;
        EXPECT_EQ(notified, 1) << name;
        const bool values[] = {model.reduceMotion().value(), model.reduceTransparency().value(),
                               model.systemIncreaseContrast().value(), model.differentiateWithoutColor().value()};
        // Exactly one true among the four shows that the option was not also wired to a
        // neighbouring value.
        EXPECT_EQ(std::ranges::count(values, true), 1) << name << ": only its own value changes";
    }
}

TEST(AppearanceModelOnSimulatedSystemTest, ModelReadsTheOptionsAtCreationAndFollowsTheAccent) {
    SimulatedSystem system;
    const auto mainExecutor = std::make_shared<ManualExecutor>();
    SimulatedSystemAppearance client(system, mainExecutor);
    // Sets the option and then drains the executor, so the change has been delivered by the time
    // the lambda returns.
    const auto reduceMotion = [&](bool on) {
        system.update([on](SimulatedSystemState& state) { state.appearance.reduceMotion = on; });
        mainExecutor->runUntilIdle();
    };

    // Delivered before the model is built, so the reduced behaviour below can only come from what
    // the constructor reads.
    reduceMotion(true);
    AppearanceModel model(client);
    EXPECT_EQ(model.motionBehavior(), ResolvedMotionBehavior::reduced);

    system.update(
        [](SimulatedSystemState& state) { state.appearance.accentColor = {.red = 0, .green = 200, .blue = 0}; });
    mainExecutor->runUntilIdle();
    // The simulated state holds its channels as 0 to 255 values, which the model must report as
    // the same colour built from bytes.
    EXPECT_EQ(model.accentColor().value(), RGBAColor::bytes(0, 200, 0));

    reduceMotion(false);
    EXPECT_EQ(model.motionBehavior(), ResolvedMotionBehavior::full);

    model.stop();
    // The option goes on and the executor is drained, yet the model keeps the false it held when
    // it was stopped.
    reduceMotion(true);
    EXPECT_FALSE(model.reduceMotion().value()) << "a stopped model no longer follows the system";
}

}  // namespace
}  // namespace nimbrel
