#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/display/DisplayPolicyResolver.h"
#include "core/settings/SettingsRecordCoding.h"
#include "core/settings/SettingsSchema.h"
#include "tests/core/settings/SettingsPrinting.h"

namespace nimbrel {
namespace {

using nlohmann::json;

// What the empty object reads as: the defaults, without a hot key.
SettingsSchema emptyDocument() {
    auto document = SettingsSchema::defaults();
    document.general.hotkey.reset();
    return document;
}

std::optional<SettingsSchema> decode(const std::string& text) {
    return decodeSettingsRecord<SettingsSchema>(json::parse(text));
}

struct DecodingCase {
    const char* name;
    const char* json;
    std::function<void(SettingsSchema&)> change;  // from emptyDocument() to what the JSON reads as
};

const auto unchanged = [](SettingsSchema&) {};

// Every member that is missing, null or undecodable takes its default; the other members are still read.
TEST(SettingsDecoding, MembersFallBackOneByOne) {
    const DecodingCase cases[] = {
        {"empty object", "{}", unchanged},
        {"version null", R"({"schemaVersion":null})", unchanged},
        {"version text", R"({"schemaVersion":"8"})", unchanged},
        {"version fraction", R"({"schemaVersion":8.5})", unchanged},
        {"version whole real", R"({"schemaVersion":8.0})", [](auto& d) { d.schemaVersion = 8; }},
        {"version 8", R"({"schemaVersion":8})", [](auto& d) { d.schemaVersion = 8; }},
        {"general not an object", R"({"general":5,"privacy":{"analyticsConsentGiven":true}})",
         [](auto& d) { d.privacy.analyticsConsentGiven = true; }},
        {"hot key without modifiers", R"({"general":{"hotkey":{"keyCode":49}}})", unchanged},
        // A stored choice is kept, also the former default Alt+Space.
        {"hot key complete", R"({"general":{"hotkey":{"keyCode":49,"carbonModifiers":2048}}})",
         [](auto& d) {
             d.general.hotkey = HotKeyCombination{49, 0x800};
         }},
        {"hot key at the top of the 32-bit range",
         R"({"general":{"hotkey":{"keyCode":4294967295,"carbonModifiers":0}}})",
         [](auto& d) {
             d.general.hotkey = HotKeyCombination{4294967295U, 0};
         }},
        {"hot key beyond 32 bits", R"({"general":{"hotkey":{"keyCode":4294967296,"carbonModifiers":0}}})", unchanged},
        {"hot key negative", R"({"general":{"hotkey":{"keyCode":-1,"carbonModifiers":2048}}})", unchanged},
        {"hot key null", R"({"general":{"hotkey":null}})", unchanged},
        {"enumeration in other letter case", R"({"general":{"idleContent":"Duo","expandOnHover":true}})",
         [](auto& d) { d.general.expandOnHover = true; }},
        {"enumeration as a number", R"({"general":{"idleContent":5}})", unchanged},
        {"enumeration case", R"({"general":{"idleContent":"lastEvent"}})",
         [](auto& d) { d.general.idleContent = IdleContent::lastEvent; }},
        {"real as text", R"({"general":{"peekDurationSeconds":"3","hapticsEnabled":false}})",
         [](auto& d) { d.general.hapticsEnabled = false; }},
        {"integer as real", R"({"general":{"peekDurationSeconds":4}})",
         [](auto& d) { d.general.peekDurationSeconds = 4.0; }},
        {"style alone brings its frost", R"({"appearance":{"lockScreenGlassStyle":"frosted"}})",
         [](auto& d) {
             d.appearance.lockScreenGlassStyle = LockScreenGlassStyle::frosted;
             d.appearance.lockScreenGlassFrost = 0.85;
         }},
        {"style and frost", R"({"appearance":{"lockScreenGlassStyle":"frosted","lockScreenGlassFrost":0.2}})",
         [](auto& d) {
             d.appearance.lockScreenGlassStyle = LockScreenGlassStyle::frosted;
             d.appearance.lockScreenGlassFrost = 0.2;
         }},
        {"undecodable frost", R"({"appearance":{"lockScreenGlassStyle":"glass","lockScreenGlassFrost":"x"}})",
         [](auto& d) {
             d.appearance.lockScreenGlassStyle = LockScreenGlassStyle::glass;
             d.appearance.lockScreenGlassFrost = 0.5;
         }},
        {"undecodable style", R"({"appearance":{"lockScreenGlassStyle":"Frosted"}})", unchanged},
        {"nested record not an object", R"({"appearance":{"systemPage":[],"sizeScale":1.2}})",
         [](auto& d) { d.appearance.sizeScale = 1.2; }},
        {"nested record member", R"({"appearance":{"systemPage":{"showsStatus":false}}})",
         [](auto& d) { d.appearance.systemPage.showsStatus = false; }},
        {"display policy", R"({"displays":{"policy":{"fixed":{"_0":"ABC"}}}})",
         [](auto& d) { d.displays.policy = DisplayPolicy::fixed("ABC"); }},
        {"display policy with two cases", R"({"displays":{"policy":{"primary":{},"allDisplays":{}}}})", unchanged},
        {"repeated texts collapse", R"({"displays":{"disabledDisplayUUIDs":["a","b","a"]}})",
         [](auto& d) {
             d.displays.disabledDisplayUUIDs = {"a", "b"};
         }},
        {"set holding a number", R"({"sources":{"excludedCalendarIDs":["a",1],"thingsEnabled":true}})",
         [](auto& d) { d.sources.toDosEnabled = true; }},
        {"flag as text beside a flag", R"({"sources":{"volumeEnabled":"no","calendarEnabled":true}})",
         [](auto& d) { d.sources.calendarEnabled = true; }},
        {"integer with fraction", R"({"sources":{"calendarLeadMinutes":3.5}})", unchanged},
        {"integer", R"({"sources":{"calendarLeadMinutes":-10}})", [](auto& d) { d.sources.calendarLeadMinutes = -10; }},
        {"subsection not an object", R"({"notifications":{"battery":7,"sound":{"showDevice":false}}})",
         [](auto& d) { d.notifications.sound.showDevice = false; }},
        {"threshold with fraction",
         R"({"notifications":{"battery":{"lowBatteryThresholdPercent":12.5,"hideLabel":true}}})",
         [](auto& d) { d.notifications.battery.hideLabel = true; }},
        {"mode in other letter case", R"({"notifications":{"systemIntegration":{"mode":"Custom"}}})", unchanged},
        {"mode", R"({"notifications":{"systemIntegration":{"mode":"custom","timerAlertDestination":null}}})",
         [](auto& d) { d.notifications.systemIntegration.mode = SystemAlertIntegrationMode::custom; }},
        {"flags only from JSON booleans",
         R"({"notifications":{"systemIntegration":{"calendarAlerts":0,"timerSoundEnabled":"false","headphoneConnectionAlerts":false}}})",
         [](auto& d) { d.notifications.systemIntegration.headphoneConnectionAlerts = false; }},
        {"alert profile not an object",
         R"({"notifications":{"systemIntegration":"custom","network":{"durationSeconds":3}}})",
         [](auto& d) { d.notifications.network.durationSeconds = 3.0; }},
        {"unknown members", R"({"extra":[1],"privacy":{"analyticsConsentGiven":true,"extra":{}}})",
         [](auto& d) { d.privacy.analyticsConsentGiven = true; }},
        {"optional text", R"({"onboarding":{"installedSetupVersion":"1.2","welcomeShown":true}})",
         [](auto& d) {
             d.onboarding.installedSetupVersion = "1.2";
             d.onboarding.welcomeShown = true;
         }},
    };
    for (const auto& testCase : cases) {
        auto expected = emptyDocument();
        testCase.change(expected);
        EXPECT_EQ(decode(testCase.json), expected) << testCase.name;
    }
}

TEST(SettingsDecoding, TheIslandIsOnThePrimaryScreenByDefaultAndAStoredBuiltInChoiceIsKept) {
    // A desktop whose one screen is no built-in panel: the default shows there without a substitute.
    DisplaySnapshot screen;
    screen.frame = screen.visibleFrame = {0, 0, 1920, 1080};
    screen.isPrimary = true;
    EXPECT_EQ(DisplayPolicyResolver::resolve(emptyDocument().displays.policy, {screen}, std::nullopt),
              (DisplaySelection{{screen}, false}));
    EXPECT_EQ(decode(R"({"displays":{"policy":{"builtIn":{}}}})")->displays.policy, DisplayPolicy::builtIn());
}

TEST(SettingsDecoding, OnlyAnObjectIsADocument) {
    for (const char* text : {"[]", "[{}]", "\"settings\"", "13", "null", "true"}) {
        EXPECT_FALSE(decode(text)) << text;
    }
}

TEST(SettingsDecoding, EncodingThenDecodingGivesAnEqualDocument) {
    auto document = SettingsSchema::defaults();
    document.schemaVersion = 9;
    document.general.hotkey.reset();
    document.general.peekDurationSeconds = 0.1;  // out of range, but decoding does not clamp
    document.appearance.lockScreenGlassFrost = 0.3;
    document.displays.policy = DisplayPolicy::underPointer();
    document.displays.hiddenInApplicationIDs = {"a.b", "C.D "};
    document.sources.calendarLookaheadHours = 1e300;
    document.notifications.systemIntegration.timerAlertDestination = TimerAlertDestination::island;
    document.notifications.bluetooth.artworkStyle = HeadphoneArtworkStyle::symbols;
    document.onboarding.installedSetupVersion = "2.0 \"beta\"";

    const json encoded = encodeSettingsRecord(document);
    EXPECT_FALSE(encoded["general"].contains("hotkey"));
    EXPECT_EQ(decodeSettingsRecord<SettingsSchema>(json::parse(encoded.dump())), document);
}

TEST(SettingsDecoding, PeekDurationsCoverTheFiveGlanceKinds) {
    auto notifications = NotificationSettings{};
    notifications.sound.durationSeconds = 0.5;
    const auto durations = notifications.peekDurationsByKind();
    const std::map<HUDKind, Duration> expected{
        {HUDKind::power, Duration::milliseconds(2500)},        {HUDKind::audioActivity, Duration::milliseconds(2500)},
        {HUDKind::volume, Duration::milliseconds(500)},        {HUDKind::focus, Duration::milliseconds(2500)},
        {HUDKind::connectivity, Duration::milliseconds(2500)},
    };
    EXPECT_EQ(durations, expected);
}

}  // namespace
}  // namespace nimbrel
