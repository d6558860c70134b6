/*
 * Checks the symbol, the short label and the spoken label that ModulePresentation derives from an
 * event. Most contents run through one parameter table: a helper fills the content, EventBuilder
 * wraps it in an event, and one test compares the three texts with the table's strings. Calendar
 * events have separate tests because their label also depends on a locale and a time zone, which
 * the table has no column for. Both fixtures call qtApplication() before their first test, and the
 * zone test additionally needs a process started with its own environment.
 */
#include "app/expanded/ModulePresentation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <QDateTime>
#include <QStringList>

#include "app/calendar/CalendarDate.h"
#include "app/design/SymbolCatalogue.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;
using testing_support::PrintTo;
using Change = PowerContent::ChangeKind;
using Interface = ConnectivityContent::InterfaceClass;
using Connection = BluetoothAudioContent::ConnectionState;
using Phase = TimerContent::Phase;

struct PresentationCase {
    std::string name;
    HUDContent content;
    const char* symbol;
    const char* shortLabel;
    const char* spoken;
};

// GoogleTest calls SetUpTestSuite once before the first row, not once per row, so the rows share
// what qtApplication() sets up.
class ModulePresentationTest : public ::testing::TestWithParam<PresentationCase> {
protected:
    static void SetUpTestSuite() { testing_support::qtApplication(); }
};

TEST_P(ModulePresentationTest, SymbolShortLabelAndSpokenLabel) {
    // Only the content is set; the other event fields keep the builder's defaults, so a row's
    // expectations must follow from its content alone.
    const HUDEvent event = EventBuilder{.content = GetParam().content}.build();
    EXPECT_EQ(ModulePresentation::symbol(event), QString::fromUtf8(GetParam().symbol));
    EXPECT_EQ(ModulePresentation::shortLabel(event), QString::fromUtf8(GetParam().shortLabel));
    EXPECT_EQ(ModulePresentation::accessibilityLabel(event), QString::fromUtf8(GetParam().spoken));
    // Every symbol the table produces draws from the catalogue; contents that bring their own name
    // use catalogue names here too, and an empty name stays empty.
    const QString symbol = ModulePresentation::symbol(event);
    // The guard lets through rows that expect no symbol, such as a message whose symbol name is
    // present but empty. For the others, a misspelt name in the table fails here even when the
    // presentation returns the same misspelling.
    if (!symbol.isEmpty()) {
        EXPECT_TRUE(SymbolCatalogue::names().contains(symbol)) << symbol.toStdString();
    }
}

// A missing level and a NaN level are different inputs with the same result: the word "Volume" and
// the two-wave symbol. Real levels become whole percentages with halves rounded up, so 0.125 gives
// 12.5 and then 13%, while 1e300 stops at the largest 32-bit integer instead of overflowing. In
// the table 0.75 already has three waves, 0.4 two, 0.05 one and 0.01 none. Muting overrides the
// level in both the symbol and the label.
VolumeContent volume(std::optional<double> level, bool muted = false, std::string device = "Speakers") {
    return {.level = level, .isMuted = muted, .deviceName = std::move(device)};
}

// The kind of change is passed apart from the power state, so a row can set them against each
// other: a low battery change with charging on and 15 percent must still read "15%, Low battery"
// with the low symbol. Without a percentage the short label names the source instead, "Battery" or
// "Power adapter".
PowerContent power(Change change, bool ac, bool charging, std::optional<int> percent, bool lowPowerMode = false) {
    return {.changeKind = change,
            .isOnACPower = ac,
            .isCharging = charging,
            .batteryPercent = percent,
            .isLowPowerModeOn = lowPowerMode};
}

// When offline, the interface no longer chooses the symbol, which is the crossed-out one for both
// Wi-Fi and none, but it is still named in the spoken label.
ConnectivityContent network(bool online, Interface interface) {
    return {.isOnline = online, .interface = interface};
}

// The total stays at 300 seconds and appears in no expected label. What counts is the remaining
// time: 95 seconds while running reads 1:35, but the same 95 seconds while paused gives way to
// "Timer paused". Leaving it out while running falls back to "Timer running".
TimerContent timer(Phase phase, std::optional<Duration> remaining = std::nullopt) {
    return {.phase = phase, .total = Duration::seconds(300), .remaining = remaining};
}

// Both strings are set in every row, so a missing artist or title is tested as an empty string. An
// artist alone is not shown: without a title the label is "Now Playing".
MediaContent media(std::string title, std::string artist) {
    return {.title = std::move(title), .artist = std::move(artist)};
}

// The battery levels are given in the order device, left, right, case, as the spoken labels show:
// {nullopt, 80, 75, 40} reads "Left 80%, Right 75%, Case 40%" and {10, ...} reads "Device 10%". A
// level that is not set is left out of the speech. The symbol comes from the content itself, so an
// empty one stays empty with no fallback.
BluetoothAudioContent headset(std::string name, Connection state, std::string symbol, BluetoothBatteryLevels battery) {
    return {.deviceName = std::move(name),
            .connectionState = state,
            .symbolName = std::move(symbol),
            .battery = battery};
}

// The symbol is the same for on and off, so only the spoken label tells the state. The state is
// added after the name unless the name already ends in it as a separate word: "Focus Off" is
// spoken once, whereas "Kickoff" merely ends in the same letters and becomes "Kickoff, Off".
FocusContent focus(std::string name, bool active) {
    return {.name = std::move(name), .symbolName = "moon.fill", .isActive = active};
}

// The spoken label starts from the short label and adds details after a comma. Empty parts leave
// no stray comma, so a volume without a device name is just "50%" and a nameless disconnected
// headset just "Disconnected". A detail that would repeat the short label is dropped, which is why
// "Power adapter" is read once. The first string of each row becomes part of the test's name
// through CaseName, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Contents, ModulePresentationTest,
    ::testing::Values(
        PresentationCase{"MutedWins", volume(0.8, true), "speaker.slash.fill", "Muted", "Muted, Speakers"},
        PresentationCase{"LoudVolume", volume(0.8), "speaker.wave.3.fill", "80%", "80%, Speakers"},
        PresentationCase{"LevelThreeQuarters", volume(0.75), "speaker.wave.3.fill", "75%", "75%, Speakers"},
        PresentationCase{"LevelFourTenths", volume(0.4), "speaker.wave.2.fill", "40%", "40%, Speakers"},
        PresentationCase{"LevelFiveHundredths", volume(0.05), "speaker.wave.1.fill", "5%", "5%, Speakers"},
        PresentationCase{"LevelNearlySilent", volume(0.01), "speaker.fill", "1%", "1%, Speakers"},
        PresentationCase{"LevelHalfPercentRoundsUp", volume(0.125), "speaker.wave.1.fill", "13%", "13%, Speakers"},
        PresentationCase{"NoLevel", volume(std::nullopt), "speaker.wave.2.fill", "Volume", "Volume, Speakers"},
        PresentationCase{"LevelNotANumber", volume(std::nan("")), "speaker.wave.2.fill", "Volume", "Volume, Speakers"},
        PresentationCase{"LevelHugeSaturates", volume(1e300), "speaker.wave.3.fill", "2147483647%",
                         "2147483647%, Speakers"},
        PresentationCase{"EmptyDeviceNameLeftOut", volume(0.5, false, ""), "speaker.wave.2.fill", "50%", "50%"},
        PresentationCase{"LowBatteryWinsOverCharging", power(Change::lowBattery, true, true, 15), "battery.25percent",
                         "15%", "15%, Low battery"},
        PresentationCase{"Charging", power(Change::chargingStateChanged, true, true, 40), "battery.100percent.bolt",
                         "40%", "40%, Charging"},
        PresentationCase{"OnBatteryWithoutPercentage", power(Change::sourceChanged, false, false, std::nullopt),
                         "battery.75percent", "Battery", "Battery, On battery"},
        PresentationCase{"AdapterReadOnce", power(Change::sourceChanged, true, false, std::nullopt),
                         "battery.75percent", "Power adapter", "Power adapter"},
        PresentationCase{"LowPowerModeOn", power(Change::lowPowerModeChanged, false, false, 60, true),
                         "battery.75percent", "60%", "60%, Power saver on"},
        PresentationCase{"LowPowerModeOff", power(Change::lowPowerModeChanged, false, false, 60, false),
                         "battery.75percent", "60%", "60%, Power saver off"},
        PresentationCase{"FullyCharged", power(Change::fullyCharged, true, false, 100), "battery.75percent", "100%",
                         "100%, Fully charged"},
        PresentationCase{"OfflineNamesItsInterface", network(false, Interface::wifi), "wifi.slash", "Offline",
                         "Offline, Wi-Fi"},
        PresentationCase{"OfflineWithoutInterface", network(false, Interface::none), "wifi.slash", "Offline",
                         "Offline, No interface"},
        PresentationCase{"Wired", network(true, Interface::wired), "cable.connector", "Online", "Online, Wired"},
        PresentationCase{"Cellular", network(true, Interface::cellular), "antenna.radiowaves.left.and.right", "Online",
                         "Online, Cellular"},
        PresentationCase{"OtherInterface", network(true, Interface::other), "wifi", "Online",
                         "Online, Other interface"},
        PresentationCase{"TimerRunning", timer(Phase::running, Duration::seconds(95)), "clock.fill", "1:35", "1:35"},
        PresentationCase{"TimerRunningWithoutTimeLeft", timer(Phase::running), "clock.fill", "Timer running",
                         "Timer running"},
        PresentationCase{"TimerPaused", timer(Phase::paused, Duration::seconds(95)), "pause.circle.fill",
                         "Timer paused", "Timer paused"},
        PresentationCase{"TimerFinished", timer(Phase::finished), "bell.fill", "Timer finished", "Timer finished"},
        PresentationCase{"TimerCancelled", timer(Phase::cancelled), "xmark.circle.fill", "Timer cancelled",
                         "Timer cancelled"},
        PresentationCase{"TrackAndArtist", media("Song", "Band"), "music.note", "Song \u2014 Band", "Song \u2014 Band"},
        PresentationCase{"TrackWithoutArtist", media("Song", ""), "music.note", "Song", "Song"},
        PresentationCase{"ArtistWithoutTrack", media("", "Band"), "music.note", "Now Playing", "Now Playing"},
        PresentationCase{"Earbuds", headset("Pods", Connection::connected, "airpodspro", {std::nullopt, 80, 75, 40}),
                         "airpodspro", "Pods", "Pods, Connected, Left 80%, Right 75%, Case 40%"},
        PresentationCase{
            "HeadphonesRunningLow",
            headset("Cans", Connection::lowBattery, "headphones", {10, std::nullopt, std::nullopt, std::nullopt}),
            "headphones", "Cans", "Cans, Low battery, Device 10%"},
        PresentationCase{"NamelessDeviceWithoutSymbol", headset("", Connection::disconnected, "", {}), "", "",
                         "Disconnected"},
        PresentationCase{"HighlightedTaskWithOverdue",
                         TaskContent{.todayCount = 4, .overdueCount = 2, .highlight = TaskItem{.title = "Pay rent"}},
                         "checklist", "Pay rent", "Pay rent, 2 overdue"},
        PresentationCase{"TasksToday", TaskContent{.todayCount = 5}, "checklist", "5 tasks today", "5 tasks today"},
        PresentationCase{"FocusOn", focus("Sleep", true), "moon.fill", "Sleep", "Sleep, On"},
        PresentationCase{"NamelessFocusOff", focus("", false), "moon.fill", "", "Off"},
        PresentationCase{"FocusOffSaysOffOnce", focus("Focus Off", false), "moon.fill", "Focus Off", "Focus Off"},
        PresentationCase{"FocusWhoseNameEndsInTheLettersOfItsState", focus("Kickoff", false), "moon.fill", "Kickoff",
                         "Kickoff, Off"},
        PresentationCase{"MessageWithSymbolAndDetail",
                         MessageContent{.title = "Saved", .detail = "In Downloads", .symbolName = "folder"}, "folder",
                         "Saved", "Saved, In Downloads"},
        PresentationCase{"MessageWithoutSymbol", MessageContent{.title = "Hello"}, "sparkle", "Hello", "Hello"},
        PresentationCase{"MessageWithEmptySymbolKeepsIt", MessageContent{.title = "Hello", .symbolName = ""}, "",
                         "Hello", "Hello"},
        PresentationCase{"EmptyMessageSaysNothing", MessageContent{.title = "", .detail = ""}, "sparkle", "", ""}),
    testing_support::CaseName());

class CalendarLabelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::qtApplication(); }

    // An event starting at 14:05:30 local time on a spring day.
    static HUDEvent meeting(std::string title) {
        // QDateTime built from a date and a time means local time, so the expected 14:05 holds in
        // whatever zone the test machine uses. toSecsSinceEpoch() counts from 1970 while Date
        // counts from a later reference date, hence the subtraction.
        const QDateTime start(QDate(2026, 4, 14), QTime(14, 5, 30));
        const Date startDate{static_cast<double>(start.toSecsSinceEpoch()) - CalendarDate::referenceDateSince1970};
        return EventBuilder{.kind = HUDKind::calendar,
                            .content = CalendarContent{.title = std::move(title), .startDate = startDate}}
            .build();
    }
};

TEST_F(CalendarLabelTest, StartTimeInTheLocaleThenTheTitle) {
    // The locales are spelled out so that the result does not depend on the machine's default one.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const HUDEvent event = meeting("Standup");
    EXPECT_EQ(ModulePresentation::symbol(event), "calendar");
    // In US English Qt puts a narrow no-break space, U+202F, before PM; an ordinary space would
    // fail the comparison. The 30 seconds of the start time must not appear.
    EXPECT_EQ(ModulePresentation::shortLabel(event, english), QStringLiteral("2:05\u202FPM \u00B7 Standup"));
    EXPECT_EQ(ModulePresentation::shortLabel(event, german), QStringLiteral("14:05 \u00B7 Standup"));
    // Hours and minutes in every locale, the C locale included, whose own short format has seconds.
    EXPECT_EQ(ModulePresentation::shortLabel(event, QLocale::c()), QStringLiteral("14:05 \u00B7 Standup"));
    // The spoken label takes the locale too, and with nothing to add for this event it equals the
    // short one.
    EXPECT_EQ(ModulePresentation::accessibilityLabel(event, german), QStringLiteral("14:05 \u00B7 Standup"));
}

// The time is the program's zone's, where Qt's own reading of `TZ` finds none: a zone named in the folder
// `TZDIR` names (Tokyo's, there as "Home"), in a process whose environment names it from the start.
TEST_F(CalendarLabelTest, StartTimeInTheProgramsZone) {
    // The folder and the copied zone file have to exist before the call below, since that call
    // passes the folder's path on as TZDIR. copy_file throws if the system has no Tokyo zone file,
    // which fails the test.
    const testing_support::ScratchFolder folder;
    std::filesystem::copy_file("/usr/share/zoneinfo/Asia/Tokyo", folder / "Home");
    // A true result means the body was run in the other process, so this one returns without
    // checking anything. The expectations below are reached only where the call returns false,
    // with TZ and TZDIR in effect.
    if (testing_support::ranInItsOwnProcess({{"TZ", "Home"}, {"TZDIR", folder.path().string()}})) return;
    // 2030-07-15 05:05:30 UTC, 14:05:30 in Tokyo.
    const HUDEvent event =
        EventBuilder{.kind = HUDKind::calendar,
                     .content = CalendarContent{.title = "Standup", .startDate = Date{1'910'322'330 - 978'307'200}}}
            .build();
    // If the zone were not found and UTC were used, the label would begin with 05:05. Comparing as
    // std::string lets GoogleTest print both texts readably on failure.
    EXPECT_EQ(ModulePresentation::shortLabel(event, QLocale(QLocale::German, QLocale::Germany)).toStdString(),
              "14:05 \u00B7 Standup");
}

TEST_F(CalendarLabelTest, DateNoClockCanShowLeavesTheTitle) {
    // NaN and plus or minus 1e300 seconds cannot be turned into a calendar date. The label must
    // then be the bare title, without a leading separator or a made-up time.
    for (const double seconds : {std::nan(""), 1e300, -1e300}) {
        const HUDEvent event =
            EventBuilder{.content = CalendarContent{.title = "Far away", .startDate = Date{seconds}}}.build();
        EXPECT_EQ(ModulePresentation::shortLabel(event), "Far away") << seconds;
    }
}

}  // namespace
}  // namespace nimbrel
