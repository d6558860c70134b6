/*
 * Turns Bluetooth audio content into what a device row shows: texts, colours, symbols and an
 * accessibility description. The ordered battery items feed the spoken description, while the
 * badge comes from the lowest level of the device itself, so the case is read out without
 * affecting the badge. The functions keep no state; their labels come from the localization
 * lookup.
 */
#include "app/bluetooth/BluetoothDevicePresentation.h"

#include "app/bluetooth/HeadphoneArtworkResolver.h"
#include "app/design/DesignTokens.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

// These words are fixed and not localized, unlike those of componentLabel, so an item keeps its id
// in any language.
QString BluetoothBatteryItem::id() const {
    switch (component) {
    case Component::device:
        return QStringLiteral("device");
    case Component::left:
        return QStringLiteral("left");
    case Component::right:
        return QStringLiteral("right");
    case Component::caseBattery:
        return QStringLiteral("case");
    }
    return {};
}

namespace BluetoothDevicePresentation {
namespace {

// In English, "Connected" with left 80 and case 50 becomes "Connected, Left 80%, Case 50%".
// Without any reading the state stands alone, with no trailing comma.
QString accessibilityValue(const QString& state, const BluetoothBatteryLevels& levels) {
    QStringList readings;
    for (const BluetoothBatteryItem& item : batteryItems(levels)) {
        readings.append(componentLabel(item.component) + u' ' + QString::number(item.percent) + u'%');
    }
    return readings.isEmpty() ? state : state + QStringLiteral(", ") + readings.join(QStringLiteral(", "));
}

}  // namespace

QString componentLabel(BluetoothBatteryItem::Component component, std::string_view deviceWord) {
    switch (component) {
    case BluetoothBatteryItem::Component::device:
        // The given word goes through the localization lookup too, so callers pass a key and not a
        // finished translation.
        return NimbrelLocalization::text(deviceWord);
    case BluetoothBatteryItem::Component::left:
        return NimbrelLocalization::text("Left");
    case BluetoothBatteryItem::Component::right:
        return NimbrelLocalization::text("Right");
    case BluetoothBatteryItem::Component::caseBattery:
        return NimbrelLocalization::text("Case");
    }
    return {};
}

std::vector<BluetoothBatteryItem> batteryItems(const BluetoothBatteryLevels& levels) {
    using Component = BluetoothBatteryItem::Component;
    std::vector<BluetoothBatteryItem> items;
    // One earbud level is enough to hide the single level: left 70 with single 60 lists only left.
    // The case is added independently and may be the only item.
    if (levels.left() || levels.right()) {
        if (levels.left()) items.push_back({Component::left, *levels.left()});
        if (levels.right()) items.push_back({Component::right, *levels.right()});
    } else if (levels.single()) {
        items.push_back({Component::device, *levels.single()});
    }
    if (levels.caseLevel()) items.push_back({Component::caseBattery, *levels.caseLevel()});
    return items;
}

// The limits lie midway between the glyphs, so each level gets the nearest one: 37 is 12 away from
// 25 and 13 from 50, and takes the 25 percent glyph.
QString batteryGlyph(int percent) {
    if (percent < 13) return QStringLiteral("battery.0percent");
    if (percent < 38) return QStringLiteral("battery.25percent");
    if (percent < 63) return QStringLiteral("battery.50percent");
    if (percent < 88) return QStringLiteral("battery.75percent");
    return QStringLiteral("battery.100percent");
}

// Both limits are inclusive: 19 is still the error tint, 20 to 34 the warning tint, and 35 the
// secondary text colour.
RGBAColor batteryColor(int percent) {
    if (percent <= 19) return DesignTokens::tintError;
    if (percent <= 34) return DesignTokens::tintWarning;
    return DesignTokens::textSecondary;
}

QString stateLabel(BluetoothAudioContent::ConnectionState state) {
    switch (state) {
    case BluetoothAudioContent::ConnectionState::connected:
        return NimbrelLocalization::text("Connected");
    case BluetoothAudioContent::ConnectionState::disconnected:
        return NimbrelLocalization::text("Disconnected");
    case BluetoothAudioContent::ConnectionState::lowBattery:
        return NimbrelLocalization::text("Low battery");
    }
    return {};
}

BluetoothDeviceRowPresentation row(const BluetoothAudioContent& content,
                                   const std::optional<HeadphoneArtworkStyle>& style) {
    const QString name = QString::fromStdString(content.deviceName);
    const QString state = stateLabel(content.connectionState);
    // The state's colour follows the connection state and not the level, so a device that is
    // merely connected at 10 percent has a red badge beside a secondary state label. An absent
    // style compares unequal to symbols, so artwork is then looked up as well.
    BluetoothDeviceRowPresentation row{
        .deviceName = name,
        .stateLabel = state,
        .stateColor = content.connectionState == BluetoothAudioContent::ConnectionState::lowBattery
                          ? DesignTokens::tintError
                          : DesignTokens::textSecondary,
        .showsProductArtwork =
            style != HeadphoneArtworkStyle::symbols &&
            HeadphoneArtworkResolver::resourceName(name, QString::fromStdString(content.symbolName)).has_value(),
        .accessibilityValue = accessibilityValue(state, content.battery),
    };
    // The badge fields are filled together or not at all. A lowest level of 37 gives the 25
    // percent glyph in the secondary text colour.
    if (const std::optional<int> lowest = content.battery.minimumDevicePercent()) {
        row.badgePercent = lowest;
        row.badgeText = localizedFormat("%d", *lowest) + u'%';
        row.badgeSymbol = batteryGlyph(*lowest);
        row.badgeColor = batteryColor(*lowest);
    }
    return row;
}

}  // namespace BluetoothDevicePresentation
}  // namespace nimbrel
