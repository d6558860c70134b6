/*
 * The logic behind the status views is tested here without building a widget: functions turn a
 * content value and optional preferences into a presentation, and tables of cases compare the
 * result. Presentations are compared whole, so a field that an expected value leaves out must come
 * back at its default. Preferences given as nullopt stand for a view that has none. Many cases
 * feed levels, percentages, scales or minutes that are out of range or not a number, since the
 * functions have to hold these themselves. VolumeLevelInteraction is the exception with a memory,
 * and its calls depend on their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/design/DesignTokens.h"
#include "app/expanded/ConnectivityPresentation.h"
#include "app/expanded/FocusView.h"
#include "app/expanded/HUDBarLook.h"
#include "app/expanded/PowerPresentation.h"
#include "app/expanded/TimerPresentation.h"
#include "app/expanded/VolumePresentation.h"
#include "app/system/TimerDurationEditorPolicy.h"
#include "tests/support/NonFiniteValues.h"

namespace nimbrel {
namespace {

using testing_support::infinity;
using testing_support::nan;
// Passed in as the accent colour. It must differ from textPrimary, or the volume cases could not
// tell an accent bar from a plain one.
constexpr RGBAColor accent = DesignTokens::systemTeal;

TEST(HUDBarLookTest, FillIsTheLevelsShareNeverUnderTheHeightNorOverTheBar) {
    struct Case {
        double value, width, height, fill;
    };
    // The level is held to 0...1, with NaN counting as 0, then multiplied by the width and raised
    // to the height if smaller: 0.01 × 100 is 1, so the fill is 4. The height wins even over the
    // width, as the 2-wide bar gets 4. A width that is negative or NaN leaves just the height, and
    // a NaN height sets no floor, so 0.5 × 100 stays 50.
    const Case cases[] = {{0.5, 100, 4, 50}, {1.7, 100, 4, 100},  {-1, 100, 4, 4},      {0, 100, 4, 4},
                          {nan, 100, 4, 4},  {0.01, 100, 4, 4},   {1, 2, 4, 4},         {0.5, nan, 4, 4},
                          {0.5, -10, 4, 4},  {0.5, 100, nan, 50}, {infinity, 80, 4, 80}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(HUDBarLook::fillWidth(c.value, c.width, c.height), c.fill)
            << c.value << " " << c.width << " " << c.height;
    }
}

// Built in a function rather than inline in the table: GCC 12 at -O3 misreads the table's inline
// designated initialisers of the device name as used uninitialised.
VolumeContent volumeReading(std::optional<double> level, bool muted, std::string deviceName) {
    VolumeContent content;
    content.level = level;
    content.isMuted = muted;
    content.deviceName = std::move(deviceName);
    return content;
}

TEST(VolumePresentationTest, RowByMuteLevelAndPreferences) {
    // Each variant changes the defaults in one respect, apart from "everything", which turns on
    // both the accent bar and the percentage. The defaults show the device name and no percentage.
    const SoundNotificationSettings defaults;
    SoundNotificationSettings everything = defaults;
    everything.barStyle = HUDBarStyle::accent;
    everything.showPercentage = true;
    SoundNotificationSettings noDevice = defaults;
    noDevice.showDevice = false;
    SoundNotificationSettings noLabel = defaults;
    noLabel.hideLabel = true;
    struct Case {
        std::string name;
        VolumeContent content;
        std::optional<SoundNotificationSettings> sound;
        VolumeRowPresentation expected;
    };
    // 0.125 is 12.5% and is read out as 13%. Muting wins over a level of 0.7 and leaves no bar
    // level, yet the row stays adjustable; a missing or NaN level is what takes that away. Turning
    // the device off and hiding the label both drop the device name, but hiding the label does not
    // remove "Volume changed", which would leave the row without any text. Levels of 1.4 and -0.3
    // are held at 1 and 0 for the bar and the spoken value alike.
    const std::vector<Case> cases{
        {"level without preferences",
         volumeReading(0.125, false, "Desk"),
         std::nullopt,
         {.deviceName = "Desk",
          .barLevel = 0.125,
          .barTint = DesignTokens::textPrimary,
          .accessibilityValue = "13%",
          .isAdjustable = true}},
        {"accent bar with percentage",
         volumeReading(0.5, false, "Desk"),
         everything,
         {.deviceName = "Desk",
          .barLevel = 0.5,
          .barTint = accent,
          .percentage = "50%",
          .accessibilityValue = "50%",
          .isAdjustable = true}},
        {"muted shows the word whatever the level",
         volumeReading(0.7, true, "Desk"),
         noDevice,
         {.primaryLabel = "Muted",
          .barTint = DesignTokens::textPrimary,
          .accessibilityValue = "Muted",
          .isAdjustable = true}},
        {"no level",
         volumeReading(std::nullopt, false, "HDMI"),
         noLabel,
         {.primaryLabel = "Volume changed",
          .barTint = DesignTokens::textPrimary,
          .accessibilityValue = "Level unavailable"}},
        {"a NaN level counts as none",
         volumeReading(nan, false, ""),
         std::nullopt,
         {.deviceName = "",
          .primaryLabel = "Volume changed",
          .barTint = DesignTokens::textPrimary,
          .accessibilityValue = "Level unavailable"}},
        {"above full is held at full",
         volumeReading(1.4, false, "Desk"),
         everything,
         {.deviceName = "Desk",
          .barLevel = 1.0,
          .barTint = accent,
          .percentage = "100%",
          .accessibilityValue = "100%",
          .isAdjustable = true}},
        {"below zero is held at zero",
         volumeReading(-0.3, false, "Desk"),
         std::nullopt,
         {.deviceName = "Desk",
          .barLevel = 0.0,
          .barTint = DesignTokens::textPrimary,
          .accessibilityValue = "0%",
          .isAdjustable = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VolumePresentation::row(c.content, c.sound, accent), c.expected);
    }
}

// A step is 1/16 = 0.0625. 0.97 would reach 1.0325 and 0.03 would reach -0.0325, so both stop at
// the ends. 0.5625 is exact in binary, which is why plain equality will do. Without a usable level
// the answer is nullopt and not a guess from zero.
TEST(VolumePresentationTest, AdjustingMovesBySixteenthsWithinTheRange) {
    using enum AdjustDirection;
    EXPECT_EQ(VolumePresentation::adjustedLevel({.level = 0.97}, increment), 1.0);
    EXPECT_EQ(VolumePresentation::adjustedLevel({.level = 0.03}, decrement), 0.0);
    EXPECT_EQ(VolumePresentation::adjustedLevel({.level = 0.5}, increment), 0.5625);
    EXPECT_EQ(VolumePresentation::adjustedLevel({.level = std::nullopt}, increment), std::nullopt);
    EXPECT_EQ(VolumePresentation::adjustedLevel({.level = nan}, decrement), std::nullopt);
}

// The limit is the smaller of half the shared width and what the bar's least width of 44 leaves
// over, and not below 0. Of 100 the name may take 50, as 56 would be left; of 80 it may take only
// 80 - 44 = 36 instead of 40; at 44 and under nothing remains for it. A NaN width gives 0.
TEST(VolumePresentationTest, TheDeviceNameYieldsHalfTheSharedWidthAndNeverTheBarsLeast) {
    struct Case {
        double shared;
        double limit;
    };
    for (const Case c :
         {Case{300, 150}, Case{100, 50}, Case{80, 36}, Case{44, 0}, Case{30, 0}, Case{-5, 0}, Case{nan, 0}}) {
        EXPECT_DOUBLE_EQ(VolumePresentation::deviceNameWidthLimit(c.shared, 44), c.limit) << c.shared;
    }
    // A least width of NaN counts as none, so only the halving applies.
    EXPECT_DOUBLE_EQ(VolumePresentation::deviceNameWidthLimit(100, nan), 50) << "no least width of the bar";
}

// One object lives through all the calls, and their order matters. The first muted level asks to
// unmute and remembers it, so the second only sets the level. This keeps a drag from sending the
// toggle twice, which would mute the sound again.
TEST(VolumeLevelInteractionTest, UnmutesOncePerMutedPeriod) {
    VolumeLevelInteraction interaction;
    using Kinds = std::vector<HUDActionKind>;
    EXPECT_EQ(interaction.actions(0.5, true),
              (Kinds{HUDActionKind::volumeToggleMute(), HUDActionKind::volumeSet(0.5)}));
    EXPECT_EQ(interaction.actions(0.6, true), (Kinds{HUDActionKind::volumeSet(0.6)}));
    // The NaN call says "not muted" but is dropped before that counts, so the remembered request
    // survives it. Only the 1.5 below, a real level while unmuted, ends the muted period.
    EXPECT_EQ(interaction.actions(nan, false), Kinds{}) << "a level that is no number changes nothing";
    EXPECT_TRUE(interaction.unmuteRequested);
    EXPECT_EQ(interaction.actions(1.5, false), (Kinds{HUDActionKind::volumeSet(1.0)}));
    EXPECT_EQ(interaction.actions(-2, true), (Kinds{HUDActionKind::volumeToggleMute(), HUDActionKind::volumeSet(0)}))
        << "a new muted period unmutes first again";
}

TEST(PowerPresentationTest, RowByChangeAndPreferences) {
    using enum PowerContent::ChangeKind;
    // One setting hides both texts and the other only the percentage, so that each flag in the
    // expected row can be seen to move by itself.
    BatteryNotificationSettings hideBoth;
    hideBoth.hidePercentage = true;
    hideBoth.hideLabel = true;
    BatteryNotificationSettings hidePercentage;
    hidePercentage.hidePercentage = true;
    struct Case {
        std::string name;
        PowerContent content;
        std::optional<BatteryNotificationSettings> battery;
        PowerRowPresentation expected;
    };
    // Hiding only clears the shows flags: the labels and the spoken value stay complete, so "42%,
    // On battery" is still read out with both texts hidden. Without a battery the first text is
    // "Power adapter", which is no percentage and is therefore not hidden by hidePercentage.
    // Percentages of 250 and -5 are held at 100 and 0. The state text follows the kind of change
    // and not the number, so "Fully charged" stands even beside 0%.
    const std::vector<Case> cases{
        {"low battery",
         {.changeKind = lowBattery, .batteryPercent = 9},
         std::nullopt,
         {.tint = DesignTokens::tintError,
          .primaryLabel = "9%",
          .stateLabel = "Low battery",
          .barLevel = 0.09,
          .accessibilityValue = "9%, Low battery"}},
        {"charging at full",
         {.changeKind = sourceChanged, .isOnACPower = true, .isCharging = true, .batteryPercent = 100},
         std::nullopt,
         {.tint = DesignTokens::tintCharge,
          .primaryLabel = "100%",
          .stateLabel = "Charging",
          .barLevel = 1.0,
          .accessibilityValue = "100%, Charging"}},
        {"adapter without a battery",
         {.changeKind = sourceChanged, .isOnACPower = true},
         hidePercentage,
         {.tint = DesignTokens::textPrimary,
          .primaryLabel = "Power adapter",
          .stateLabel = "On power adapter",
          .accessibilityValue = "Power adapter, On power adapter"}},
        {"both hidden leaves the bar",
         {.changeKind = chargingStateChanged, .batteryPercent = 42},
         hideBoth,
         {.tint = DesignTokens::textPrimary,
          .primaryLabel = "42%",
          .stateLabel = "On battery",
          .showsPrimary = false,
          .showsState = false,
          .showsTexts = false,
          .barLevel = 0.42,
          .accessibilityValue = "42%, On battery"}},
        {"low power mode",
         {.changeKind = lowPowerModeChanged, .batteryPercent = 250, .isLowPowerModeOn = true},
         hidePercentage,
         {.tint = DesignTokens::textPrimary,
          .primaryLabel = "100%",
          .stateLabel = "Power saver on",
          .showsPrimary = false,
          .barLevel = 1.0,
          .accessibilityValue = "100%, Power saver on"}},
        {"fully charged, negative percentage",
         {.changeKind = fullyCharged, .batteryPercent = -5},
         std::nullopt,
         {.tint = DesignTokens::textPrimary,
          .primaryLabel = "0%",
          .stateLabel = "Fully charged",
          .barLevel = 0.0,
          .accessibilityValue = "0%, Fully charged"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing whole rows also checks that a case without a battery has no bar level, since
        // its expected value names none.
        EXPECT_EQ(PowerPresentation::row(c.content, c.battery), c.expected);
    }
}

// Only an offline status takes the error colour. Expensive comes before Constrained when both
// apply, and a single badge stands alone with no gap kept for the other. The spoken value leaves
// the badges out.
TEST(ConnectivityPresentationTest, StatusInterfaceAndBadgesInOrder) {
    using enum ConnectivityContent::InterfaceClass;
    struct Case {
        ConnectivityContent content;
        ConnectivityRowPresentation expected;
    };
    const Case cases[] = {
        {{.isOnline = false, .interface = none},
         {.status = "Offline",
          .statusColor = DesignTokens::tintError,
          .interfaceLabel = "No interface",
          .accessibilityValue = "Offline, No interface"}},
        {{.isOnline = true, .interface = wifi},
         {.status = "Online",
          .statusColor = DesignTokens::textPrimary,
          .interfaceLabel = "Wi-Fi",
          .accessibilityValue = "Online, Wi-Fi"}},
        {{.isOnline = true, .interface = cellular, .isExpensive = true, .isConstrained = true},
         {.status = "Online",
          .statusColor = DesignTokens::textPrimary,
          .interfaceLabel = "Cellular",
          .badges = {"Expensive", "Constrained"},
          .accessibilityValue = "Online, Cellular"}},
        {{.isOnline = true, .interface = other, .isConstrained = true},
         {.status = "Online",
          .statusColor = DesignTokens::textPrimary,
          .interfaceLabel = "Other interface",
          .badges = {"Constrained"},
          .accessibilityValue = "Online, Other interface"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConnectivityPresentation::row(c.content), c.expected) << c.expected.interfaceLabel.toStdString();
    // The wired interface has no row in the table, so its label is checked directly.
    EXPECT_EQ(ConnectivityPresentation::interfaceLabel(wired), "Wired");
}

TEST(TimerPresentationTest, LabelColourProgressAndBarByPhase) {
    using enum TimerContent::Phase;
    const Duration total = Duration::seconds(300);
    struct Case {
        std::string name;
        TimerContent content;
        TimerRowPresentation expected;
    };
    // Progress is the elapsed share, 1 - remaining/total, held to 0...1: 75 of 300 seconds left
    // give 0.75, 900 of 300 give 0 and -30 gives 1. The label is not held to the total, so 900
    // seconds still read 15:00, while a negative time reads 0:00. A zero total gives 0 and must
    // not be divided by. Without a remaining time a phrase takes the label's place, in the
    // ordinary text colour. The bar depends on the phase alone: paused has the same progress as
    // running but no bar.
    const std::vector<Case> cases{
        {"running",
         {running, total, Duration::seconds(75)},
         {.label = "1:15", .labelColor = DesignTokens::tintTimer, .progress = 0.75, .showsBar = true}},
        {"paused",
         {paused, total, Duration::seconds(75)},
         {.label = "1:15", .labelColor = DesignTokens::tintTimer, .progress = 0.75, .showsBar = false}},
        {"finished",
         {finished, total, Duration::zero()},
         {.label = "Timer finished", .labelColor = DesignTokens::textPrimary, .progress = 1, .showsBar = false}},
        {"cancelled",
         {cancelled, total, std::nullopt},
         {.label = "Timer cancelled", .labelColor = DesignTokens::textPrimary, .progress = 0, .showsBar = false}},
        {"running without remaining",
         {running, total, std::nullopt},
         {.label = "Timer running", .labelColor = DesignTokens::textPrimary, .progress = 0, .showsBar = true}},
        {"remaining above total",
         {running, total, Duration::seconds(900)},
         {.label = "15:00", .labelColor = DesignTokens::tintTimer, .progress = 0, .showsBar = true}},
        {"zero total",
         {running, Duration::zero(), Duration::seconds(10)},
         {.label = "0:10", .labelColor = DesignTokens::tintTimer, .progress = 0, .showsBar = true}},
        {"negative remaining",
         {running, total, Duration::seconds(-30)},
         {.label = "0:00", .labelColor = DesignTokens::tintTimer, .progress = 1, .showsBar = true}},
        {"hours",
         {running, Duration::seconds(7200), Duration::seconds(3723)},
         {.label = "1:02:03", .labelColor = DesignTokens::tintTimer, .progress = 1 - 3723.0 / 7200, .showsBar = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimerPresentation::row(c.content), c.expected);
    }
}

// Three cases decide the lines: name over status, status alone when the label is hidden, and name
// alone when it already contains the status.
TEST(FocusTextTest, NameOverStatusUnlessHiddenOrTheNameSaysItAndAlwaysReadOutWithTheName) {
    const FocusContent work{.kind = FocusContent::Kind::work, .name = "Work", .isActive = true};
    const ModuleText shown = FocusView::textOf(work, std::nullopt);
    ASSERT_EQ(shown.lines.size(), 2u);
    EXPECT_EQ(shown.lines[0], (ModuleTextLine{"Work", 12, QFont::DemiBold, DesignTokens::textPrimary, 1}));
    EXPECT_EQ(shown.lines[1], (ModuleTextLine{"On", 10.5, QFont::Normal, DesignTokens::textSecondary, 1}));
    EXPECT_EQ(shown.accessibleName, "Work, On");
    EXPECT_EQ(shown.lineGap, 1);

    FocusNotificationSettings hidden;
    hidden.hideLabel = true;
    const ModuleText statusOnly = FocusView::textOf({.name = "Sleep", .isActive = false}, hidden);
    ASSERT_EQ(statusOnly.lines.size(), 1u);
    // A status left alone takes over the style of the first line, 12 and demi-bold, instead of
    // keeping the smaller 10.5 it has under a name.
    EXPECT_EQ(statusOnly.lines[0], (ModuleTextLine{"Off", 12, QFont::DemiBold, DesignTokens::textPrimary, 1}));
    // Hiding concerns the drawn text only, so the name is still read out.
    EXPECT_EQ(statusOnly.accessibleName, "Sleep, Off");

    // The peek of a Focus that went off names itself "Focus Off": said once, not over "Off" again.
    const ModuleText off = FocusView::textOf({.name = "Focus Off", .isActive = false}, std::nullopt);
    ASSERT_EQ(off.lines.size(), 1u);
    EXPECT_EQ(off.lines[0], (ModuleTextLine{"Focus Off", 12, QFont::DemiBold, DesignTokens::textPrimary, 1}));
    EXPECT_EQ(off.accessibleName, "Focus Off");
}

TEST(StatusLayoutTest, LengthsFollowTheClampedScale) {
    struct Case {
        double scale, factor;
    };
    // Scales are held to 0.8...1.6, and NaN falls to the lower end. The lengths come back
    // unrounded: 44 at scale 0.5 is 35.2, and turning that into whole pixels is left to the views.
    for (const Case c : {Case{0.5, 0.8}, Case{0.7, 0.8}, Case{1, 1}, Case{2, 1.6}, Case{nan, 0.8}}) {
        EXPECT_DOUBLE_EQ(TimerPresentation::spacing.at(c.scale), 10 * c.factor) << c.scale;
        EXPECT_DOUBLE_EQ(VolumePresentation::barMinimumWidth.at(c.scale), 44 * c.factor) << c.scale;
        EXPECT_DOUBLE_EQ(PowerPresentation::barMaximumWidth.at(c.scale), 62 * c.factor) << c.scale;
        EXPECT_DOUBLE_EQ(ConnectivityPresentation::spacing.at(c.scale), 8 * c.factor) << c.scale;
    }
    // The diameter has a floor of 44, which holds at scale 1. At 1.6 it is slightly above, and 3
    // gives the same 44.8 because the scale is clamped first.
    EXPECT_DOUBLE_EQ(TimerDurationEditorPolicy::iconButtonDiameter(1), 44);
    EXPECT_DOUBLE_EQ(TimerDurationEditorPolicy::iconButtonDiameter(1.6), 44.8);
    EXPECT_DOUBLE_EQ(TimerDurationEditorPolicy::iconButtonDiameter(3), 44.8);
}

TEST(TimerDurationEditorPolicyTest, StepsStayInOneToOneHundredEighty) {
    struct Case {
        int minutes, step, result;
        bool canDecrease, canIncrease;
    };
    // The minutes are brought into 1...180 before the step and the result is held there again. So
    // 0 with +1 is 1 + 1 = 2, 500 with -1 is 180 - 1 = 179, and -7 with -1 falls from 1 to 0 and
    // returns to 1. Whether a step is possible is judged on the corrected value too: 500 can
    // decrease but not increase.
    const Case cases[] = {{15, -1, 14, true, true},   {15, 1, 16, true, true}, {1, -1, 1, false, true},
                          {180, 1, 180, true, false}, {0, 1, 2, false, true},  {500, -1, 179, true, false},
                          {-7, -1, 1, false, true},   {2, -1, 1, true, true},  {179, 1, 180, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(TimerDurationEditorPolicy::adjusted(c.minutes, c.step), c.result);
        EXPECT_EQ(TimerDurationEditorPolicy::canDecrease(c.minutes), c.canDecrease);
        EXPECT_EQ(TimerDurationEditorPolicy::canIncrease(c.minutes), c.canIncrease);
    }
    EXPECT_EQ(TimerDurationEditorPolicy::startDuration(45), Duration::seconds(2700));
    // The same range applies at the start: 0 minutes run as one minute, 60 seconds, and 1000 as
    // 180 minutes, 10800 seconds. An editor holding an odd value can therefore not start an empty
    // timer.
    EXPECT_EQ(TimerDurationEditorPolicy::startDuration(0), Duration::seconds(60));
    EXPECT_EQ(TimerDurationEditorPolicy::startDuration(1000), Duration::seconds(10800));
    EXPECT_EQ(TimerDurationEditorPolicy::accessibilityValue(15), "15 min");
}

}  // namespace
}  // namespace nimbrel
