/*
 * Checks the choice of the short text in a peek's lip, and the snapshot of preferences that feeds
 * it. The text depends on the event's content, the label preferences and, for media, live texts
 * that override the event's own. One table covers the contents row by row; a second test compares
 * the snapshot taken from a model, or from none, with the expected values.
 */
#include "app/overlay/PeekLipPolicy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/design/HUDPreferencesModel.h"
#include "core/settings/SettingsSchema.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// Optional inputs come last and have defaults, so a row names only what it varies. Rows are filled
// by position, so a new field belongs at the end.
struct LipCase {
    std::string name;
    HUDContent content;
    // No value means no text for the lip, which differs from an empty text: a volume change with
    // an unnamed device yields the latter.
    std::optional<QString> lip;
    HUDPreferencesSnapshot preferences{};
    // No value leaves the event's title in force, while an empty string is a live title that
    // happens to be blank and still replaces it. The artist works the same way.
    std::optional<QString> liveTitle = std::nullopt;
    std::optional<QString> liveArtist = std::nullopt;
};

using Power = PowerContent::ChangeKind;
using Interface = ConnectivityContent::InterfaceClass;

TEST(PeekLipPolicyTest, LipTextOfEveryContent) {
    const HUDPreferencesSnapshot noDevice{.showSoundDevice = false};
    const HUDPreferencesSnapshot soundLabelHidden{.hideSoundLabel = true};
    // The rows also fix what wins. A low power mode change reports that mode even while charging,
    // and charging comes before the adapter. Live media texts are taken field by field: an empty
    // live title becomes Now Playing yet keeps the event's artist, and an empty live artist drops
    // the artist and the separator. Message detail is trimmed first, so "  word \n" gives "word"
    // and pure white space gives no text.
    const LipCase cases[] = {
        {"volume names the device", VolumeContent{.deviceName = "Speakers"}, "Speakers"},
        {"volume with an empty name is an empty text", VolumeContent{}, ""},
        {"volume without the device setting", VolumeContent{.deviceName = "Speakers"}, std::nullopt, noDevice},
        {"volume with its label hidden", VolumeContent{.deviceName = "Speakers"}, std::nullopt, soundLabelHidden},
        {"low power mode off whatever the charging",
         PowerContent{.changeKind = Power::lowPowerModeChanged, .isCharging = true}, "Power saver off"},
        {"low power mode on", PowerContent{.changeKind = Power::lowPowerModeChanged, .isLowPowerModeOn = true},
         "Power saver on"},
        {"fully charged", PowerContent{.changeKind = Power::fullyCharged}, "Fully charged"},
        {"low battery", PowerContent{.changeKind = Power::lowBattery}, "Low battery"},
        {"charging wins over the adapter", PowerContent{.isOnACPower = true, .isCharging = true, .batteryPercent = 50},
         "Charging"},
        {"on the adapter", PowerContent{.changeKind = Power::chargingStateChanged, .isOnACPower = true},
         "Power adapter"},
        {"on battery", PowerContent{}, "On battery"},
        {"battery label hidden", PowerContent{}, std::nullopt, {.hideBatteryLabel = true}},
        {"online names the interface", ConnectivityContent{.isOnline = true, .interface = Interface::wifi},
         "Online \u00B7 Wi-Fi"},
        {"other interface", ConnectivityContent{.isOnline = true, .interface = Interface::other},
         "Online \u00B7 Other interface"},
        {"offline names none", ConnectivityContent{.isOnline = false, .interface = Interface::wifi}, "Offline"},
        {"paused timer", TimerContent{.phase = TimerContent::Phase::paused}, "Paused"},
        {"running timer", TimerContent{.phase = TimerContent::Phase::running}, std::nullopt},
        {"finished timer", TimerContent{.phase = TimerContent::Phase::finished}, std::nullopt},
        {"media title and artist", MediaContent{.title = "Song", .artist = "Band"}, "Song \u00B7 Band"},
        {"media without texts", MediaContent{}, "Now Playing"},
        {"live texts win",
         MediaContent{.title = "Old", .artist = "Old band"},
         "New \u00B7 New band",
         {},
         "New",
         "New band"},
        {"an empty live title falls back to Now Playing",
         MediaContent{.title = "Old", .artist = "Band"},
         "Now Playing \u00B7 Band",
         {},
         ""},
        {"an empty live artist drops the artist",
         MediaContent{.title = "Song", .artist = "Band"},
         "Song",
         {},
         std::nullopt,
         ""},
        {"calendar title", CalendarContent{.title = "Standup"}, "Standup"},
        {"bluetooth whatever the settings", BluetoothAudioContent{.deviceName = "Pods"}, "Pods", noDevice},
        {"highlighted to-do", TaskContent{.highlight = TaskItem{.title = "Call"}}, "Call"},
        {"no highlighted to-do", TaskContent{.todayCount = 3}, std::nullopt},
        {"focus name", FocusContent{.name = "Work"}, "Work"},
        {"focus label hidden", FocusContent{.name = "Work"}, std::nullopt, {.hideFocusLabel = true}},
        {"message detail trimmed", MessageContent{.title = "T", .detail = "  word \n"}, "word"},
        {"message detail only white space", MessageContent{.title = "T", .detail = " \n\t "}, std::nullopt},
        {"message without detail", MessageContent{.title = "T"}, std::nullopt},
    };
    for (const LipCase& c : cases) {
        // Names the row in a failure message; since the check does not abort, the remaining rows
        // still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PeekLipPolicy::lipText(c.content, c.preferences, c.liveTitle, c.liveArtist), c.lip);
    }
}

TEST(PeekLipPolicyTest, SnapshotCopiesThePreferencesOrTakesTheDefaults) {
    testing_support::qtApplication();
    // Without a model the defaults apply: no label is hidden and the sound device is shown, which
    // is why the third value alone is true.
    EXPECT_EQ(HUDPreferencesSnapshot::of(nullptr), (HUDPreferencesSnapshot{false, false, true, false}));
    HUDPreferencesModel model;
    SettingsSchema settings;
    // Each of the four settings is turned against its default, so one that was not copied would
    // show up in the comparison.
    settings.notifications.battery.hideLabel = true;
    settings.notifications.focus.hideLabel = true;
    settings.notifications.sound.showDevice = false;
    settings.notifications.sound.hideLabel = true;
    model.apply(settings);
    EXPECT_EQ(HUDPreferencesSnapshot::of(&model), (HUDPreferencesSnapshot{true, true, false, true}));
}

}  // namespace
}  // namespace nimbrel
