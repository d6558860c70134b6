// What the System page says of the volume, the outputs, the network, power, Focus and the headset, in
// safe mode too, and which of its sections show.
#include <gtest/gtest.h>

#include "app/design/DesignTokens.h"
#include "app/system/SystemAudioPresentation.h"
#include "app/system/SystemListeningDevicePresentation.h"
#include "app/system/SystemPageRules.h"
#include "app/system/SystemSafeModePresentation.h"
#include "app/system/SystemStatusMetricsPresentation.h"
#include "app/system/SystemStatusTexts.h"

namespace nimbrel {
namespace {

using SourcePhase = SystemSourcePhase;

// Mute outranks the level: a muted 0.7 reads "Muted", not "70%", and a muted volume without a
// level reads the same. Only a volume that is neither muted nor measured falls back to the bare
// word "Volume".
TEST(SystemAudioPresentationTest, VolumeLabelAndSymbolFollowMuteAndLevel) {
    struct Case {
        VolumeContent volume;
        const char* label;
        const char* symbol;
    };
    // The label is the level in whole percent, rounded: 0.125 is 12.5 and reads "13%", while 0.004
    // is 0.4 and reads "0%". The symbol changes in steps: 0.004 has no wave, 0.05 and 0.125 have
    // one, 0.4 and 0.5 two, 0.75 and 1.0 three. A change to the limits has to keep each of these
    // levels on its side.
    const Case cases[] = {
        {{.level = 0.7, .isMuted = true}, "Muted", "speaker.slash.fill"},
        {{.level = std::nullopt, .isMuted = true}, "Muted", "speaker.slash.fill"},
        {{.level = std::nullopt}, "Volume", "speaker.wave.2.fill"},
        {{.level = 1.0}, "100%", "speaker.wave.3.fill"},
        {{.level = 0.5}, "50%", "speaker.wave.2.fill"},
        {{.level = 0.125}, "13%", "speaker.wave.1.fill"},
        {{.level = 0.004}, "0%", "speaker.fill"},
        {{.level = 0.05}, "5%", "speaker.wave.1.fill"},
        {{.level = 0.4}, "40%", "speaker.wave.2.fill"},
        {{.level = 0.75}, "75%", "speaker.wave.3.fill"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemAudioPresentation::volumeLabel(c.volume), c.label) << c.label;
        EXPECT_EQ(SystemAudioPresentation::volumeSymbol(c.volume), c.symbol) << c.label;
    }
    // With no volume content at all the symbol is the same two-wave speaker as for a content
    // without a level.
    EXPECT_EQ(SystemAudioPresentation::volumeSymbol(std::nullopt), "speaker.wave.2.fill");
}

TEST(SystemAudioPresentationTest, OutputSymbolTakesTheFirstWordFound) {
    // Several names hold more than one telling word, so the order of the search decides. "AirPods
    // Pro" and "AirPods Max" have to be tried before plain "AirPods", or both would get the
    // general symbol, and "Studio Display Speakers" has to end at the display. Case does not
    // matter, as "AIRPODS MAX" shows, and a name without a known word gets the plain speaker.
    const std::pair<const char*, const char*> cases[] = {
        {"Beats Studio Pro", "beats.headphones"},
        {"Tom's AirPods Pro", "airpodspro"},
        {"AIRPODS MAX", "airpodsmax"},
        {"AirPods", "airpods.gen3"},
        {"USB Headphones", "headphones"},
        {"Наушники", "headphones"},
        {"Studio Display Speakers", "display"},
        {"HDMI display", "display"},
        {"Built-in Audio Analog Stereo", "speaker.wave.2.fill"},
        {"Choose audio output", "speaker.wave.2.fill"},
    };
    for (const auto& [name, symbol] : cases) {
        // The names are narrow strings, so the Cyrillic one is decoded as UTF-8 before its word
        // can be matched.
        EXPECT_EQ(SystemAudioPresentation::outputSymbol(QString::fromUtf8(name)), symbol) << name;
    }
}

TEST(SystemAudioPresentationTest, ArrowStepsMoveBySixteenthsWithinTheRange) {
    // One step is 1/16, or 0.0625. From 0.98 it would reach 1.0425 and is held at 1, from 0.03 it
    // would fall to -0.0325 and is held at 0, and from 0.5 it lands on 0.4375 without touching
    // either end.
    EXPECT_DOUBLE_EQ(SystemAudioPresentation::adjustedVolume(0.98, 1), 1.0);
    EXPECT_DOUBLE_EQ(SystemAudioPresentation::adjustedVolume(0.03, -1), 0.0);
    EXPECT_DOUBLE_EQ(SystemAudioPresentation::adjustedVolume(0.5, -1), 0.4375);
}

TEST(SystemAudioPresentationTest, PhaseLabelsAndTheEmptyLabelAsItStands) {
    // A source that is empty takes the words its caller passes, unchanged; without them it reads
    // the general "Nothing to show" of the next check.
    EXPECT_EQ(SystemAudioPresentation::phaseLabel(SourcePhase::empty, QStringLiteral("No audio device connected")),
              "No audio device connected");
    EXPECT_EQ(SystemAudioPresentation::phaseLabel(SourcePhase::empty), "Nothing to show");
    EXPECT_EQ(SystemAudioPresentation::phaseLabel(SourcePhase::loading), "Collecting…");
    EXPECT_EQ(SystemAudioPresentation::phaseLabel(SourcePhase::unavailable), "Unavailable");
    EXPECT_EQ(SystemAudioPresentation::phaseLabel(SourcePhase::failed), "Failed to start");
}

// In safe mode every row that reads a source or a system control says it is paused: a row with a title of
// its own in a word, one without naming what is. Outside safe mode each says what it reads.
TEST(SystemSafeModePresentationTest, EveryRowReadsAsPausedInSafeModeOnly) {
    // Rows that have a title beside them need only "Paused"; the output picker, the volume and the
    // network have to name themselves, so a new row must be put in one of the two groups.
    const std::pair<SystemPageRow, std::string_view> rows[] = {
        {SystemPageRow::headset, "Paused"},         {SystemPageRow::outputPicker, "Output paused"},
        {SystemPageRow::volume, "Volume paused"},   {SystemPageRow::wifi, "Paused"},
        {SystemPageRow::network, "Network paused"}, {SystemPageRow::power, "Paused"},
        {SystemPageRow::focus, "Paused"},           {SystemPageRow::timer, "Paused"},
    };
    for (const auto& [row, paused] : rows) {
        // Safe mode alone decides here. Outside it the answer is no value rather than an empty
        // text, which keeps "nothing is paused" apart from a label that happens to be blank.
        EXPECT_EQ(SystemSafeModePresentation::pausedLabel(row, true), paused) << paused;
        EXPECT_EQ(SystemSafeModePresentation::pausedLabel(row, false), std::nullopt) << paused;
    }
}

TEST(SystemStatusMetricsPresentationTest, NetworkLineByConnectivity) {
    using Interface = ConnectivityContent::InterfaceClass;
    struct Case {
        SystemStatusHub::ConnectivitySnapshot connectivity;
        SystemNetworkAvailability shown;
    };
    // The phase is judged first, since a source that is not ready has no content to read. With
    // content, being offline outranks the interface: the last row is on Wi-Fi yet reads
    // "Unavailable" with the struck-out symbol. Online, the interface picks the symbol and the
    // short label, and the longer text puts "Available · " before that same label.
    const Case cases[] = {
        {{SourcePhase::needsPermission, std::nullopt}, {"wifi", "No access", "No access"}},
        {{SourcePhase::loading, std::nullopt}, {"wifi", "…", "…"}},
        {{SourcePhase::ready, ConnectivityContent{.isOnline = true, .interface = Interface::wired}},
         {"cable.connector", "Wired", "Available · Wired"}},
        {{SourcePhase::ready, ConnectivityContent{.isOnline = true, .interface = Interface::cellular}},
         {"antenna.radiowaves.left.and.right", "Cellular", "Available · Cellular"}},
        {{SourcePhase::ready, ConnectivityContent{.isOnline = true, .interface = Interface::other}},
         {"wifi", "Other interface", "Available · Other interface"}},
        {{SourcePhase::ready, ConnectivityContent{.isOnline = false, .interface = Interface::wifi}},
         {"wifi.slash", "Unavailable", "Unavailable"}},
    };
    for (const Case& c : cases) {
        // The whole value is compared, so a wrong symbol or longer text fails a row even where the
        // short label printed with it is right.
        EXPECT_EQ(SystemStatusMetricsPresentation::networkAvailability(c.connectivity), c.shown)
            << c.shown.label.toStdString();
    }
}

TEST(SystemStatusMetricsPresentationTest, PowerTileByBatteryAndAdapter) {
    struct Case {
        SystemStatusHub::PowerSnapshot power;
        SystemMetricContent shown;
    };
    // Builds a ready snapshot from four facts in the order battery, adapter, charging, percent.
    // The order matters at the calls, because three plain bools in a row can be swapped without an
    // error from the compiler.
    const auto status = [](bool battery, bool ac, bool charging, std::optional<int> percent) {
        return SystemStatusHub::PowerSnapshot{SourcePhase::ready, SystemPowerStatus{.hasBattery = battery,
                                                                                    .isOnACPower = ac,
                                                                                    .isCharging = charging,
                                                                                    .batteryPercent = percent}};
    };
    // The error tint starts at 20 and below, and only while the machine runs on its battery: 21
    // keeps the primary color, and so does 15 on the adapter. Charging has a tint and a bolt glyph
    // of its own. Without a battery there is no percentage, so the adapter itself becomes the
    // value; a source switched off has no second line.
    const Case cases[] = {
        {status(true, false, false, 20), {"20%", "On battery", "battery.25percent", DesignTokens::tintError}},
        {status(true, false, false, 21), {"21%", "On battery", "battery.25percent", DesignTokens::textPrimary}},
        {status(true, true, false, 15), {"15%", "On power adapter", "battery.25percent", DesignTokens::textPrimary}},
        {status(false, true, false, std::nullopt),
         {"Power adapter", "On power adapter", "powerplug.fill", DesignTokens::textPrimary}},
        {status(true, true, true, 55), {"55%", "Charging", "battery.100percent.bolt", DesignTokens::tintCharge}},
        {{SourcePhase::disabled, std::nullopt},
         {"Off", std::nullopt, "battery.75percent", DesignTokens::textSecondary}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemStatusMetricsPresentation::powerMetric(c.power), c.shown) << c.shown.value.toStdString();
    }
    // The glyph is the quarter nearest to the charge, and these numbers stand at the turning
    // points. 12 is 12 away from 0 but 13 from 25, so it draws as empty; 87 is nearer to 75 and 88
    // nearer to 100.
    const std::pair<int, const char*> glyphs[] = {{12, "battery.0percent"},
                                                  {37, "battery.25percent"},
                                                  {62, "battery.50percent"},
                                                  {87, "battery.75percent"},
                                                  {88, "battery.100percent"}};
    for (const auto& [percent, glyph] : glyphs) {
        EXPECT_EQ(SystemStatusMetricsPresentation::powerSymbol(SystemPowerStatus{.batteryPercent = percent}), glyph);
    }
}

TEST(SystemStatusMetricsPresentationTest, FocusTileWithAndWithoutAMode) {
    const SystemStatusHub::FocusSnapshot work{
        SourcePhase::ready, FocusContent{.name = "Work", .symbolName = "briefcase.fill", .isActive = true}};
    // The parentheses round the expected value are needed: braces do not shield commas from the
    // preprocessor, which would split the value into further macro arguments.
    EXPECT_EQ(SystemStatusMetricsPresentation::focusMetric(work),
              (SystemMetricContent{"Work", QStringLiteral("On"), "briefcase.fill", DesignTokens::tintFocus}));
    // Without a reading the tile shows the ellipsis, the moon in place of a mode's own symbol, the
    // secondary color and no second line.
    EXPECT_EQ(SystemStatusMetricsPresentation::focusMetric({SourcePhase::loading, std::nullopt}),
              (SystemMetricContent{"…", std::nullopt, "moon", DesignTokens::textSecondary}));
}

// A radio the program reads as switched off says so; "Unavailable" is kept for a control without a reading.
TEST(SystemStatusTextsTest, WiFiStateByPhaseAndPower) {
    struct Case {
        SystemControlPhase phase;
        std::optional<SystemWiFiPower> power;
        const char* label;
    };
    // The phase comes before the reading: a radio last known to be off still reads "Loading…"
    // while the control loads. Once ready, the power decides, and a ready control without a power
    // reads like one that has no adapter or is not active.
    const Case cases[] = {
        {SystemControlPhase::ready(), SystemWiFiPower::on, "On"},
        {SystemControlPhase::ready(), SystemWiFiPower::off, "Off"},
        {SystemControlPhase::ready(), std::nullopt, "Unavailable"},
        {SystemControlPhase::loading(), SystemWiFiPower::off, "Loading…"},
        {SystemControlPhase::unavailable(SystemControlFailure::noWiFiInterface), std::nullopt, "Unavailable"},
        {SystemControlPhase::inactive(), std::nullopt, "Unavailable"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemStatusTexts::wifiStateLabel({.phase = c.phase, .power = c.power}), c.label) << c.label;
    }
}

TEST(SystemListeningDevicePresentationTest, AccessibilityValueReadsStateBatteriesAndFurtherDevices) {
    using State = BluetoothAudioContent::ConnectionState;
    // The four levels of the battery stand in the order whole device, left, right, case; the calls
    // below pass them by position.
    const auto device = [](State state, BluetoothBatteryLevels battery) {
        return BluetoothAudioContent{.deviceName = "Buds", .connectionState = state, .battery = battery};
    };
    // Only levels that are known are read out, so this pair has no "Case", and the count of
    // further devices is added when it is above zero.
    EXPECT_EQ(SystemListeningDevicePresentation::accessibilityValue(
                  device(State::connected, {std::nullopt, 80, 75, std::nullopt}), 2),
              "Connected, Left 80%, Right 75%, +2 more");
    EXPECT_EQ(SystemListeningDevicePresentation::accessibilityValue(device(State::connected, {}), 0),
              "Connected, Battery data unavailable");
    // Once the parts report their own levels, the level of the whole device is left out: 60 does
    // not appear beside 90, 15 and 50. In the check after this one it is the only level known and
    // is read as "Battery 40%".
    EXPECT_EQ(SystemListeningDevicePresentation::accessibilityValue(device(State::lowBattery, {60, 90, 15, 50}), 1),
              "Low battery, Left 90%, Right 15%, Case 50%, +1 more");
    EXPECT_EQ(SystemListeningDevicePresentation::accessibilityValue(
                  device(State::disconnected, {40, std::nullopt, std::nullopt, std::nullopt}), 0),
              "Disconnected, Battery 40%");
    // The limit of 20 belongs to the warning side; 21 is already in the ordinary color.
    EXPECT_EQ(SystemListeningDevicePresentation::percentColor(20), DesignTokens::tintWarning);
    EXPECT_EQ(SystemListeningDevicePresentation::percentColor(21), DesignTokens::textSecondary);
}

TEST(SystemPageRulesTest, SectionsFollowTheSettingsAndALiveTimer) {
    using Timer = TimerSnapshot::Phase;
    // Settings that have not arrived yet are an allowed input and give the default sections.
    EXPECT_EQ(SystemPageRules::sections(std::nullopt, false, Timer::idle), SystemPageSections{});
    // With all three switches off, whatever still shows comes from the timer. A running or paused
    // countdown brings its section back, an idle or finished one does not, and the last check
    // shows that even a running one stays hidden when the second argument is false.
    const SystemPageSettings bare{.showsHeadphones = false, .showsStatus = false, .showsTimerPresets = false};
    EXPECT_EQ(SystemPageRules::sections(bare, true, Timer::idle), (SystemPageSections{false, false, false}));
    EXPECT_EQ(SystemPageRules::sections(bare, true, Timer::finished), (SystemPageSections{false, false, false}));
    EXPECT_EQ(SystemPageRules::sections(bare, true, Timer::running), (SystemPageSections{false, false, true}));
    EXPECT_EQ(SystemPageRules::sections(bare, true, Timer::paused), (SystemPageSections{false, false, true}));
    EXPECT_EQ(SystemPageRules::sections(bare, false, Timer::running), (SystemPageSections{false, false, false}));
}

TEST(SystemPageRulesTest, TheBluetoothNoticeLeadsByPhase) {
    using Route = SystemControlRoute;
    // A source that works but has no device leads to the desktop's settings, where one can be
    // connected; one that is switched off or lacks permission leads to the program's own switch.
    // While loading, unavailable or failed there is nowhere useful to go, so the route is empty.
    const std::pair<SourcePhase, std::optional<Route>> cases[] = {
        {SourcePhase::ready, Route::systemSettings},
        {SourcePhase::empty, Route::systemSettings},
        {SourcePhase::disabled, Route::bluetoothAudioSwitch},
        {SourcePhase::needsPermission, Route::bluetoothAudioSwitch},
        {SourcePhase::loading, std::nullopt},
        {SourcePhase::unavailable, std::nullopt},
        {SourcePhase::failed, std::nullopt},
    };
    for (const auto& [phase, route] : cases) {
        EXPECT_EQ(SystemPageRules::bluetoothNoticeRoute(phase), route) << static_cast<int>(phase);
    }
}

}  // namespace
}  // namespace nimbrel
