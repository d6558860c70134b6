// What the Bluetooth device row shows and reads out of a device.
#include "app/bluetooth/BluetoothDevicePresentation.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/design/DesignTokens.h"

namespace nimbrel {
namespace {

using Component = BluetoothBatteryItem::Component;
using State = BluetoothAudioContent::ConnectionState;
// The four battery levels are given by position as device, left, right and case, so this short
// name keeps the aggregate initialisers below readable as rows of a table.
constexpr std::nullopt_t none = std::nullopt;

// An earbud level displaces the device level: {70, 80, none, none} gives only Left 80. Without
// earbuds the device level is listed, as in {55, none, none, 10}, and the case comes last either
// way.
TEST(BluetoothDevicePresentationTest, BatteryItemsReadEarbudsBeforeTheCaseAndNeverAnAbsentLevel) {
    struct Case {
        BluetoothBatteryLevels levels;
        std::vector<BluetoothBatteryItem> items;
    };
    const Case cases[] = {
        {{70, 80, none, none}, {{Component::left, 80}}},
        {{none, none, none, 40}, {{Component::caseBattery, 40}}},
        {{none, 90, 85, 40}, {{Component::left, 90}, {Component::right, 85}, {Component::caseBattery, 40}}},
        {{none, none, 30, none}, {{Component::right, 30}}},
        {{55, none, none, 10}, {{Component::device, 55}, {Component::caseBattery, 10}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BluetoothDevicePresentation::batteryItems(c.levels), c.items);
    }
    // The id is text of its own and does not follow the enumerator's spelling: caseBattery has the
    // id "case".
    const std::vector<QString> ids{BluetoothBatteryItem{Component::device, 0}.id(),
                                   BluetoothBatteryItem{Component::caseBattery, 0}.id()};
    EXPECT_EQ(ids, (std::vector<QString>{"device", "case"}));
}

TEST(BluetoothDevicePresentationTest, GlyphAndColourFollowFixedThresholds) {
    struct Case {
        int percent;
        const char* glyph;
        RGBAColor color;
    };
    // The rows sit on both sides of the steps. The glyph is the nearest quarter, so 12 still
    // rounds to 0 and 13 to 25, 87 to 75 and 88 to 100. The colour steps at 20 and 35 regardless
    // of the glyph, which is why battery.25percent appears in all three colours.
    const Case cases[] = {
        {0, "battery.0percent", DesignTokens::tintError},        {12, "battery.0percent", DesignTokens::tintError},
        {13, "battery.25percent", DesignTokens::tintError},      {19, "battery.25percent", DesignTokens::tintError},
        {20, "battery.25percent", DesignTokens::tintWarning},    {34, "battery.25percent", DesignTokens::tintWarning},
        {35, "battery.25percent", DesignTokens::textSecondary},  {38, "battery.50percent", DesignTokens::textSecondary},
        {63, "battery.75percent", DesignTokens::textSecondary},  {87, "battery.75percent", DesignTokens::textSecondary},
        {88, "battery.100percent", DesignTokens::textSecondary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(BluetoothDevicePresentation::batteryGlyph(c.percent), c.glyph);
        EXPECT_EQ(BluetoothDevicePresentation::batteryColor(c.percent), c.color);
    }
}

TEST(BluetoothDevicePresentationTest, RowShowsTheLowestDeviceLevelAndReadsEveryLevel) {
    // The device level of 70 is dropped because earbud levels exist, so neither the badge nor the
    // spoken value mentions it. The markup characters in the name must come through unchanged.
    const BluetoothAudioContent buds{.deviceName = "Kit & Co <b>Buds</b>",
                                     .connectionState = State::lowBattery,
                                     .symbolName = "airpodspro",
                                     .battery = {70, 80, 15, 90}};
    // Without an artwork style the row still picks product artwork for a symbol that has it.
    const BluetoothDeviceRowPresentation row = BluetoothDevicePresentation::row(buds, std::nullopt);
    EXPECT_EQ(row.deviceName, "Kit & Co <b>Buds</b>");
    EXPECT_EQ(row.stateLabel, "Low battery");
    EXPECT_EQ(row.stateColor, DesignTokens::tintError);
    EXPECT_TRUE(row.showsProductArtwork);
    // The badge takes the lower earbud, min(80, 15) = 15, which then selects glyph and colour by
    // the thresholds tested above.
    EXPECT_EQ(row.badgePercent, 15);
    EXPECT_EQ(row.badgeText, "15%");
    EXPECT_EQ(row.badgeSymbol, "battery.25percent");
    EXPECT_EQ(row.badgeColor, DesignTokens::tintError);
    EXPECT_EQ(row.accessibilityValue, "Low battery, Left 80%, Right 15%, Case 90%");

    // The connection state is left at its default, which reads as "Connected". A case level alone
    // gives no badge, yet it is still read out.
    const BluetoothAudioContent caseOnly{.deviceName = "Speaker", .battery = {none, none, none, 40}};
    const BluetoothDeviceRowPresentation speaker = BluetoothDevicePresentation::row(caseOnly, std::nullopt);
    EXPECT_EQ(speaker.stateColor, DesignTokens::textSecondary);
    EXPECT_EQ(speaker.badgePercent, std::nullopt);
    EXPECT_FALSE(speaker.showsProductArtwork);
    EXPECT_EQ(speaker.accessibilityValue, "Connected, Case 40%");

    // With no levels the spoken value is the state label alone, with no separator after it.
    const BluetoothAudioContent gone{.connectionState = State::disconnected};
    EXPECT_EQ(BluetoothDevicePresentation::row(gone, std::nullopt).accessibilityValue, "Disconnected");
}

TEST(BluetoothDevicePresentationTest, TheSymbolsStyleKeepsProductArtworkAway) {
    const BluetoothAudioContent max{.deviceName = "AirPods Max", .symbolName = "airpodsmax"};
    EXPECT_TRUE(BluetoothDevicePresentation::row(max, HeadphoneArtworkStyle::models).showsProductArtwork);
    EXPECT_FALSE(BluetoothDevicePresentation::row(max, HeadphoneArtworkStyle::symbols).showsProductArtwork);
}

}  // namespace
}  // namespace nimbrel
