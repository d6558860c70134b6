#include <limits>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/settings/PrettyJSONWriter.h"
#include "core/settings/SettingsMigrator.h"
#include "tests/core/settings/SettingsPrinting.h"

namespace nimbrel {
namespace {

// The stored form of the defaults, byte for byte.
constexpr const char* encodedDefaults = R"({
  "accessibility" : {
    "extendedTimeouts" : false,
    "keyboardModePreferred" : false
  },
  "activities" : {
    "calendar" : {
      "playHourlyChime" : false,
      "playSoundOnEvent" : false,
      "showEventIndicators" : true,
      "useCalendarColor" : true
    },
    "media" : {
      "hideTitleExtras" : false,
      "hideWhileSourceAppIsActive" : false
    }
  },
  "appearance" : {
    "accent" : "system",
    "animationIntensity" : "standard",
    "contrastOutline" : false,
    "lockScreenGlassFrost" : 0.0,
    "lockScreenGlassStyle" : "clear",
    "lockScreenUsesPrivateSpace" : false,
    "lockScreenWidgetSize" : "compact",
    "materialOpacity" : 0.85,
    "sizeScale" : 1.0,
    "systemPage" : {
      "showsHeadphones" : true,
      "showsStatus" : true,
      "showsTimerPresets" : true
    }
  },
  "displays" : {
    "disabledDisplayUUIDs" : [],
    "hiddenInAppBundleIdentifiers" : [],
    "hideFromScreenCapture" : false,
    "policy" : {
      "primary" : {}
    },
    "showInFullscreen" : true
  },
  "general" : {
    "expandOnHover" : false,
    "hapticsEnabled" : true,
    "hotkey" : {
      "carbonModifiers" : 4352,
      "keyCode" : 49
    },
    "idleContent" : "duo",
    "launchAtLoginDesired" : false,
    "lockScreenSoundsEnabled" : false,
    "lockScreenWidgetEnabled" : true,
    "peekDurationSeconds" : 2.5,
    "shelfRemovesItemsAfterDragOut" : false
  },
  "gestures" : {
    "swipeToDismissActivity" : true,
    "swipeToSkipMedia" : true,
    "swipeToToggleOpen" : true
  },
  "notifications" : {
    "battery" : {
      "durationSeconds" : 2.5,
      "hideLabel" : false,
      "hidePercentage" : false,
      "lowBatteryThresholdPercent" : 20,
      "notifyOnLowPowerMode" : true,
      "playSoundOnLowBattery" : false,
      "warnOnLowBattery" : true
    },
    "bluetooth" : {
      "artworkStyle" : "models",
      "durationSeconds" : 2.5,
      "lowBatteryThresholdPercent" : 20,
      "playSoundOnLowBattery" : false,
      "warnOnLowBattery" : true
    },
    "focus" : {
      "durationSeconds" : 2.5,
      "hideLabel" : false,
      "playSoundOnSleepFocus" : false
    },
    "network" : {
      "durationSeconds" : 2.5
    },
    "sound" : {
      "barStyle" : "white",
      "durationSeconds" : 1.6,
      "hideLabel" : false,
      "showDevice" : true,
      "showPercentage" : false
    },
    "systemIntegration" : {
      "calendarAlerts" : true,
      "headphoneConnectionAlerts" : true,
      "mode" : "complementary",
      "timerAlertDestination" : "system",
      "timerSoundEnabled" : true
    }
  },
  "onboarding" : {
    "hotkeyPromptSeen" : false,
    "welcomeShown" : false
  },
  "privacy" : {
    "analyticsConsentGiven" : false
  },
  "schemaVersion" : 13,
  "sources" : {
    "appleMusicEnabled" : false,
    "bluetoothAudioEnabled" : false,
    "calendarEnabled" : false,
    "calendarLeadMinutes" : 5,
    "calendarLookaheadHours" : 8.0,
    "clipboardHistoryEnabled" : false,
    "connectivityEnabled" : true,
    "excludedCalendarIDs" : [],
    "focusEnabled" : false,
    "powerEnabled" : true,
    "spotifyEnabled" : false,
    "thingsEnabled" : false,
    "timerEnabled" : true,
    "volumeEnabled" : true
  }
})";

TEST(SettingsEncoding, TheDefaultsAreWrittenSortedAndIndented) {
    EXPECT_EQ(SettingsMigrator::encode(SettingsSchema::defaults()), encodedDefaults);
}

TEST(SettingsEncoding, AbsentOptionalsAndUnknownMembersAreNotWritten) {
    const auto loaded = SettingsMigrator::load(R"({"unknown":1,"general":{"future":true},"onboarding":{}})");
    const auto encoded = SettingsMigrator::encode(loaded);
    for (const char* key : {"\"unknown\"", "\"future\"", "\"hotkey\"", "\"installedSetupVersion\"", "null"}) {
        EXPECT_EQ(encoded.find(key), std::string::npos) << key;
    }
}

TEST(SettingsEncoding, ANormalDocumentSurvivesEncodingAndLoading) {
    auto document = SettingsSchema::defaults();
    document.general.hotkey = HotKeyCombination{4294967295U, 0x100};
    document.general.peekDurationSeconds = 4.0 / 3.0;
    document.appearance.lockScreenGlassStyle = LockScreenGlassStyle::frosted;
    document.appearance.lockScreenGlassFrost = 0.7;
    document.displays.policy = DisplayPolicy::fixed("37D8832A-2D66-02CA-B9F7-8F30A301B230");
    document.displays.disabledDisplayUUIDs = {"b", "a", "\xC3\xA9\"\\"};
    document.sources.calendarLeadMinutes = INT64_MIN;
    document.sources.calendarLookaheadHours = 1e-300;
    document.notifications.sound.barStyle = HUDBarStyle::accent;
    document.onboarding.installedSetupVersion = "";
    ASSERT_EQ(SettingsMigrator::normalize(document), document);
    EXPECT_EQ(SettingsMigrator::load(SettingsMigrator::encode(document)), document);
}

// `text` with its one `from` replaced by `to`.
std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The stored keys whose members the code names otherwise read into those members and are written back
// under the same keys, byte for byte.
TEST(SettingsEncoding, AStoredFileReadsAndIsWrittenUnderItsOwnKeys) {
    std::string stored = encodedDefaults;
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{R"("carbonModifiers" : 4352)", R"("carbonModifiers" : 2304)"},
          {R"("keyCode" : 49)", R"("keyCode" : 12)"},
          {R"("hiddenInAppBundleIdentifiers" : [])",
           "\"hiddenInAppBundleIdentifiers\" : [\n      \"org.gnome.rhythmbox3\"\n    ]"},
          {R"("appleMusicEnabled" : false)", R"("appleMusicEnabled" : true)"},
          {R"("thingsEnabled" : false)", R"("thingsEnabled" : true)"}}) {
        stored = replacedOnce(stored, from, to);
    }
    const SettingsSchema loaded = SettingsMigrator::load(stored);
    EXPECT_EQ(loaded.general.hotkey, (HotKeyCombination{12, 0x900}));
    EXPECT_EQ(loaded.displays.hiddenInApplicationIDs, std::set<std::string>{"org.gnome.rhythmbox3"});
    EXPECT_TRUE(loaded.sources.otherPlayersEnabled);
    EXPECT_TRUE(loaded.sources.toDosEnabled);
    EXPECT_EQ(SettingsMigrator::encode(loaded), stored);
}

TEST(SettingsEncoding, ARealNumberThatIsNotFiniteFailsTheWrite) {
    auto document = SettingsSchema::defaults();
    document.sources.calendarLookaheadHours = std::numeric_limits<double>::infinity();
    EXPECT_THROW(SettingsMigrator::encode(document), JSONWriteError);
}

}  // namespace
}  // namespace nimbrel
