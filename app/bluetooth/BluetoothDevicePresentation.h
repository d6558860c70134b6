#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <QString>

#include "app/design/ContentScale.h"
#include "core/appearance/RGBAColor.h"
#include "core/events/BluetoothAudioContent.h"
#include "core/settings/SettingsEnumerations.h"

namespace nimbrel {

// One battery level of a Bluetooth audio device as it is read out: which part, and its percentage as
// reported.
struct BluetoothBatteryItem {
    enum class Component { device, left, right, caseBattery };

    Component component;
    int percent;

    // "device", "left", "right" or "case".
    QString id() const;
    bool operator==(const BluetoothBatteryItem&) const = default;
};

// What the Bluetooth device row shows of a device: its tile, its name over its state, and the lowest
// battery level as a badge.
struct BluetoothDeviceRowPresentation {
    QString deviceName;
    QString stateLabel;
    RGBAColor stateColor;
    // The product's picture (else the symbol in a circle).
    bool showsProductArtwork = false;
    // The lowest level of the device itself (the case not counted), when one is known.
    std::optional<int> badgePercent{};
    QString badgeText{};
    QString badgeSymbol{};
    RGBAColor badgeColor{};
    QString accessibilityValue;

    bool operator==(const BluetoothDeviceRowPresentation&) const = default;
};

namespace BluetoothDevicePresentation {

inline constexpr ScaledLength spacing{10};
inline constexpr ScaledLength tileSide{32};
inline constexpr ScaledLength tileSymbolSize{18};
inline constexpr double spacerMinimum = 6;

// The levels in reading order: left, right, case; or device, case. A device with earbud levels has no
// single level of its own.
std::vector<BluetoothBatteryItem> batteryItems(const BluetoothBatteryLevels& levels);
// "battery.0percent" under 13, then the 25, 50, 75 and 100 percent glyphs from 13, 38, 63 and 88.
QString batteryGlyph(int percent);
// Red to 19, yellow to 34, else secondary text: fixed, whatever the user's low-battery threshold.
RGBAColor batteryColor(int percent);
QString stateLabel(BluetoothAudioContent::ConnectionState state);
// The part a battery reading belongs to in a word: `deviceWord` for a one-piece device, "Left", "Right"
// or "Case".
QString componentLabel(BluetoothBatteryItem::Component component, std::string_view deviceWord = "Device");
// `style` is the user's artwork style, absent without preferences (product models then).
BluetoothDeviceRowPresentation row(const BluetoothAudioContent& content,
                                   const std::optional<HeadphoneArtworkStyle>& style);

}  // namespace BluetoothDevicePresentation
}  // namespace nimbrel
