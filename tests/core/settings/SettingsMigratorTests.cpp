/*
 * Exercises the two ways a settings document comes into being. Stored JSON goes through load,
 * which brings it up to schema version 13 and clamps its values, or throws SettingsLoadError. An
 * edit goes through reconcile, which compares it with the previous document to make glass style
 * and frost agree, then through normalize, which clamps ranges and replaces NaN and infinities,
 * and only then through encode. The edit tests start from SettingsSchema::defaults(), so a changed
 * default can change the results expected here.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/settings/PrettyJSONWriter.h"
#include "core/settings/SettingsLoadError.h"
#include "core/settings/SettingsMigrator.h"
#include "tests/core/settings/SettingsPrinting.h"
#include "tests/support/NonFiniteValues.h"

namespace nimbrel {
namespace {

using testing_support::infinity;
using testing_support::nan;

// The body is the same for each version, so differences between loaded results come from
// schemaVersion alone. It sets the fields that the migration steps overwrite, and leaves out the
// hotkey so that a step has to supply it.
std::string oldDocument(int version) {
    return R"({"schemaVersion":)" + std::to_string(version) +
           R"(,"general":{"idleContent":"lastEvent","expandOnHover":true},)"
           R"("appearance":{"lockScreenGlassStyle":"glass","lockScreenGlassFrost":0.5}})";
}

// The rows show where each step takes effect. Below 7 expandOnHover becomes false, below 8
// idleContent becomes duo, below 9 a missing hotkey becomes the default, and below 10 the glass
// becomes clear with frost 0, whatever the document says. Version 5 therefore gets all four
// changes and version 9 only the last. Version 20, newer than the schema, is still read and ends
// as 13.
TEST(SettingsMigrator, MigratesEachOlderVersionStepByStep) {
    const auto optionSpace = HotKeyCombination::defaultToggleIsland();
    const struct {
        int version;
        // Empty means that no hotkey is set, which from version 9 on is a lasting choice and not a
        // gap to fill.
        std::optional<HotKeyCombination> hotkey;
        LockScreenGlassStyle style;
        double frost;
        IdleContent idle;
        bool expandOnHover;
    } cases[] = {
        {5, optionSpace, LockScreenGlassStyle::clear, 0.0, IdleContent::duo, false},
        {6, optionSpace, LockScreenGlassStyle::clear, 0.0, IdleContent::duo, false},
        {7, optionSpace, LockScreenGlassStyle::clear, 0.0, IdleContent::duo, true},
        {8, optionSpace, LockScreenGlassStyle::clear, 0.0, IdleContent::lastEvent, true},
        {9, std::nullopt, LockScreenGlassStyle::clear, 0.0, IdleContent::lastEvent, true},
        {10, std::nullopt, LockScreenGlassStyle::glass, 0.5, IdleContent::lastEvent, true},
        {13, std::nullopt, LockScreenGlassStyle::glass, 0.5, IdleContent::lastEvent, true},
        {20, std::nullopt, LockScreenGlassStyle::glass, 0.5, IdleContent::lastEvent, true},
    };
    for (const auto& testCase : cases) {
        const auto loaded = SettingsMigrator::load(oldDocument(testCase.version));
        EXPECT_EQ(loaded.schemaVersion, 13) << testCase.version;
        EXPECT_EQ(loaded.general.hotkey, testCase.hotkey) << testCase.version;
        EXPECT_EQ(loaded.appearance.lockScreenGlassStyle, testCase.style) << testCase.version;
        EXPECT_EQ(loaded.appearance.lockScreenGlassFrost, testCase.frost) << testCase.version;
        EXPECT_EQ(loaded.general.idleContent, testCase.idle) << testCase.version;
        EXPECT_EQ(loaded.general.expandOnHover, testCase.expandOnHover) << testCase.version;
    }
}

// The default hotkey only fills a gap: a version 3 document that names its own combination keeps
// it through all the steps.
TEST(SettingsMigrator, AnOldDocumentKeepsItsOwnHotKey) {
    const auto loaded =
        SettingsMigrator::load(R"({"schemaVersion":3,"general":{"hotkey":{"keyCode":1,"carbonModifiers":256}}})");
    // The extra parentheses keep the macro from splitting the braced initialiser at its comma.
    EXPECT_EQ(loaded.general.hotkey, (HotKeyCombination{1, 256}));
}

// Without a schemaVersion the object is not treated as an old document, which would have received
// the default hotkey. The other fields take their defaults, and whitespace around or inside the
// braces makes no difference.
TEST(SettingsMigrator, TheEmptyObjectLoadsAsTheDefaultsWithoutHotKey) {
    auto expected = SettingsSchema::defaults();
    expected.general.hotkey.reset();
    EXPECT_EQ(SettingsMigrator::load("{}"), expected);
    EXPECT_EQ(SettingsMigrator::load(" \n{ }\t"), expected);
}

// Covers empty input, top-level values that are not objects, truncated or trailing content, and
// invalid UTF-8. The NUL case passes its length of 10 explicitly, since otherwise the string would
// end at the NUL and be a valid empty object. The last case is well-formed JSON, refused only for
// nesting 1000 arrays deep; the 100000 open brackets must likewise end in the exception and not in
// a stack overflow.
TEST(SettingsMigrator, RefusesBytesThatAreNoDocument) {
    const std::string cases[] = {
        "",
        "settings",
        "[]",
        "\"{}\"",
        "null",
        "42",
        "{",
        "{} {}",
        std::string("{}\0garbage", 10),
        "{\"a\":1,}",
        std::string("{\"a\":\"\xff\"}"),
        std::string(100000, '['),
        "{\"a\":" + std::string(1000, '[') + std::string(1000, ']') + "}",
    };
    for (const auto& bytes : cases) {
        // Only the first 20 bytes are printed, to keep the very long cases out of the failure
        // message.
        EXPECT_THROW(SettingsMigrator::load(bytes), SettingsLoadError) << bytes.substr(0, 20);
    }
}

// One edit to a default document, and the single field to look at after normalisation.
struct ClampCase {
    const char* name;
    std::function<void(SettingsSchema&)> edit;
    // Returns double for integer fields too, so that one table can hold every case.
    std::function<double(const SettingsSchema&)> read;
    double expected;
};

// Every ranged field goes to its nearer bound; a NaN from an edit goes to the lower bound.
TEST(SettingsMigrator, NormalisationClampsEveryRangedField) {
    const auto peek = [](const SettingsSchema& d) { return d.general.peekDurationSeconds; };
    const auto scale = [](const SettingsSchema& d) { return d.appearance.sizeScale; };
    const auto opacity = [](const SettingsSchema& d) { return d.appearance.materialOpacity; };
    const auto frost = [](const SettingsSchema& d) { return d.appearance.lockScreenGlassFrost; };
    const auto battery = [](const SettingsSchema& d) { return d.notifications.battery.durationSeconds; };
    const auto bluetooth = [](const SettingsSchema& d) { return d.notifications.bluetooth.durationSeconds; };
    // Sound has a lower minimum than the other durations: 0.7 stays 0.7 here, while the same value
    // for battery rises to 1.0.
    const auto sound = [](const SettingsSchema& d) { return d.notifications.sound.durationSeconds; };
    const auto focus = [](const SettingsSchema& d) { return d.notifications.focus.durationSeconds; };
    const auto network = [](const SettingsSchema& d) { return d.notifications.network.durationSeconds; };
    // The thresholds are integers, so they have no NaN case; the bluetooth row uses INT64_MIN as
    // its extreme instead. The cast is exact for the clamped values from 5 to 50.
    const auto batteryThreshold = [](const SettingsSchema& d) {
        return static_cast<double>(d.notifications.battery.lowBatteryThresholdPercent);
    };
    const auto bluetoothThreshold = [](const SettingsSchema& d) {
        return static_cast<double>(d.notifications.bluetooth.lowBatteryThresholdPercent);
    };
    // Look-ahead has no bounds, so -3 passes through unchanged. NaN must still be replaced, here
    // by 8, because it can't be written as JSON.
    const auto lookahead = [](const SettingsSchema& d) { return d.sources.calendarLookaheadHours; };
    const ClampCase cases[] = {
        {"peek low", [](auto& d) { d.general.peekDurationSeconds = 0.2; }, peek, 1.0},
        {"peek high", [](auto& d) { d.general.peekDurationSeconds = 25; }, peek, 10.0},
        {"peek NaN", [](auto& d) { d.general.peekDurationSeconds = nan; }, peek, 1.0},
        {"peek infinite", [](auto& d) { d.general.peekDurationSeconds = infinity; }, peek, 10.0},
        {"scale high", [](auto& d) { d.appearance.sizeScale = 2; }, scale, 1.6},
        {"scale minus infinity", [](auto& d) { d.appearance.sizeScale = -infinity; }, scale, 0.8},
        {"scale NaN", [](auto& d) { d.appearance.sizeScale = nan; }, scale, 0.8},
        {"opacity low", [](auto& d) { d.appearance.materialOpacity = 0.1; }, opacity, 0.4},
        {"opacity NaN", [](auto& d) { d.appearance.materialOpacity = nan; }, opacity, 0.4},
        {"frost negative", [](auto& d) { d.appearance.lockScreenGlassFrost = -0.3; }, frost, 0.0},
        {"frost high", [](auto& d) { d.appearance.lockScreenGlassFrost = 1.7; }, frost, 1.0},
        {"frost infinite",
         [](auto& d) {
             // Non-finite frost is an exception to the nearer bound: it takes the level that
             // belongs to the style. Infinity with frosted gives 0.85 and not 1.0, so the style
             // has to be set for this case to mean anything.
             d.appearance.lockScreenGlassStyle = LockScreenGlassStyle::frosted;
             d.appearance.lockScreenGlassFrost = infinity;
         },
         frost, 0.85},
        {"frost NaN",
         [](auto& d) {
             // By the same rule NaN with glass gives 0.5 and not the lower bound 0.
             d.appearance.lockScreenGlassStyle = LockScreenGlassStyle::glass;
             d.appearance.lockScreenGlassFrost = nan;
         },
         frost, 0.5},
        {"battery duration", [](auto& d) { d.notifications.battery.durationSeconds = 0.7; }, battery, 1.0},
        {"bluetooth duration", [](auto& d) { d.notifications.bluetooth.durationSeconds = 11; }, bluetooth, 10.0},
        {"sound duration", [](auto& d) { d.notifications.sound.durationSeconds = 0.2; }, sound, 0.5},
        {"sound duration NaN", [](auto& d) { d.notifications.sound.durationSeconds = nan; }, sound, 0.5},
        {"sound duration in range", [](auto& d) { d.notifications.sound.durationSeconds = 0.7; }, sound, 0.7},
        {"focus duration", [](auto& d) { d.notifications.focus.durationSeconds = 0; }, focus, 1.0},
        {"network duration NaN", [](auto& d) { d.notifications.network.durationSeconds = nan; }, network, 1.0},
        {"battery threshold low", [](auto& d) { d.notifications.battery.lowBatteryThresholdPercent = 3; },
         batteryThreshold, 5},
        {"battery threshold high", [](auto& d) { d.notifications.battery.lowBatteryThresholdPercent = 80; },
         batteryThreshold, 50},
        {"bluetooth threshold", [](auto& d) { d.notifications.bluetooth.lowBatteryThresholdPercent = INT64_MIN; },
         bluetoothThreshold, 5},
        {"look-ahead is not ranged", [](auto& d) { d.sources.calendarLookaheadHours = -3; }, lookahead, -3},
        {"look-ahead NaN", [](auto& d) { d.sources.calendarLookaheadHours = nan; }, lookahead, 8.0},
    };
    for (const auto& testCase : cases) {
        // A fresh copy for each case, so that one edit can't leak into the next.
        auto document = SettingsSchema::defaults();
        testCase.edit(document);
        const auto normal = SettingsMigrator::normalize(document);
        // Exact comparison works because a clamped value is the bound itself. A NaN left in place
        // would fail too, as it equals nothing.
        EXPECT_EQ(testCase.read(normal), testCase.expected) << testCase.name;
        // encode throws on a number that is not finite, so this also catches one left in a field
        // the case doesn't read.
        EXPECT_NO_THROW(SettingsMigrator::encode(normal)) << testCase.name;
    }
}

// -0.0 equals 0.0, so a plain comparison would pass either way and an ordinary clamp to 0 would
// let it through. Only the sign bit shows the difference.
TEST(SettingsMigrator, NormalisationLeavesNegativeZeroFrostPositive) {
    auto document = SettingsSchema::defaults();
    document.appearance.lockScreenGlassFrost = -0.0;
    EXPECT_FALSE(std::signbit(SettingsMigrator::normalize(document).appearance.lockScreenGlassFrost));
}

// 1e300 is a valid finite number, so it is clamped and not refused. The identifiers are trimmed
// and lower-cased before they enter the set: the first two become the same entry and the blank one
// disappears.
TEST(SettingsMigrator, LoadingClampsAndMergesHiddenApplications) {
    const auto loaded = SettingsMigrator::load(
        R"({"schemaVersion":13,"general":{"peekDurationSeconds":1e300},)"
        R"("displays":{"hiddenInAppBundleIdentifiers":["Com.Example.App"," com.example.app\n","   "]}})");
    EXPECT_EQ(loaded.general.peekDurationSeconds, 10.0);
    EXPECT_EQ(loaded.displays.hiddenInApplicationIDs, (std::set<std::string>{"com.example.app"}));
}

// Normalising twice must equal normalising once, or a document would change each time it is saved.
TEST(SettingsMigrator, NormalisingANormalDocumentChangesNothing) {
    EXPECT_EQ(SettingsMigrator::normalize(SettingsSchema::defaults()), SettingsSchema::defaults());

    auto messy = SettingsSchema::defaults();
    messy.schemaVersion = 2;
    messy.appearance.sizeScale = nan;
    messy.appearance.lockScreenGlassFrost = 3;
    // These three collapse to one entry: trimming and lower-casing make the first equal to the
    // second, and the empty one is dropped.
    messy.displays.hiddenInApplicationIDs = {" A ", "a", ""};
    const auto once = SettingsMigrator::normalize(messy);
    EXPECT_EQ(once.schemaVersion, 13);
    EXPECT_EQ(SettingsMigrator::normalize(once), once);
}

TEST(SettingsMigrator, ReconcilingAnEditLetsTheFrostDecide) {
    const struct {
        const char* name;
        LockScreenGlassStyle nextStyle;
        double nextFrost;
        LockScreenGlassStyle expectedStyle;
        double expectedFrost;
    } cases[] = {
        {"frost to 0.6", LockScreenGlassStyle::clear, 0.6, LockScreenGlassStyle::glass, 0.6},
        {"frost to 0.7", LockScreenGlassStyle::clear, 0.7, LockScreenGlassStyle::frosted, 0.7},
        {"frost to 0.25", LockScreenGlassStyle::glass, 0.25, LockScreenGlassStyle::clear, 0.25},
        {"style alone", LockScreenGlassStyle::frosted, 0.0, LockScreenGlassStyle::frosted, 0.85},
        {"style and frost", LockScreenGlassStyle::glass, 0.9, LockScreenGlassStyle::frosted, 0.9},
        {"nothing", LockScreenGlassStyle::clear, 0.0, LockScreenGlassStyle::clear, 0.0},
        {"NaN frost", LockScreenGlassStyle::frosted, nan, LockScreenGlassStyle::clear, nan},
    };
    const auto previous = SettingsSchema::defaults();  // clear, 0
    for (const auto& testCase : cases) {
        auto next = previous;
        next.appearance.lockScreenGlassStyle = testCase.nextStyle;
        next.appearance.lockScreenGlassFrost = testCase.nextFrost;
        const auto reconciled = SettingsMigrator::reconcile(previous, next).appearance;
        EXPECT_EQ(reconciled.lockScreenGlassStyle, testCase.expectedStyle) << testCase.name;
        // NaN is unequal to itself, so EXPECT_EQ could not confirm it.
        if (std::isnan(testCase.expectedFrost)) {
            EXPECT_TRUE(std::isnan(reconciled.lockScreenGlassFrost)) << testCase.name;
        } else {
            EXPECT_EQ(reconciled.lockScreenGlassFrost, testCase.expectedFrost) << testCase.name;
        }
    }
}

TEST(SettingsMigrator, AnEditThatBringsNaNStillSaves) {
    const auto previous = SettingsSchema::defaults();
    auto next = previous;
    next.general.peekDurationSeconds = nan;
    next.appearance.lockScreenGlassFrost = nan;
    next.sources.calendarLookaheadHours = nan;
    // The order matters: reconcile lets a NaN frost through, so normalize has to run last, before
    // encode.
    const auto stored = SettingsMigrator::normalize(SettingsMigrator::reconcile(previous, next));
    // The round trip shows that a normalised document is written without loss and that loading has
    // nothing left to correct.
    EXPECT_EQ(SettingsMigrator::load(SettingsMigrator::encode(stored)), stored);
}

}  // namespace
}  // namespace nimbrel
