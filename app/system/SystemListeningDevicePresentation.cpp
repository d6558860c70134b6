/*
 * Turns a headset's connection state, battery readings and count of further devices into words and
 * colours. Nothing here keeps state, so the functions can be called in any order. The state and
 * component labels are passed through from BluetoothDevicePresentation, and accessibilityValue
 * joins them with additionalDevicesLabel into one comma-separated line.
 */
#include "app/system/SystemListeningDevicePresentation.h"

#include <QStringList>

#include "app/design/DesignTokens.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel::SystemListeningDevicePresentation {

using State = BluetoothAudioContent::ConnectionState;

QString stateLabel(State state) {
    return BluetoothDevicePresentation::stateLabel(state);
}

QString componentLabel(BluetoothBatteryItem::Component component) {
    return BluetoothDevicePresentation::componentLabel(component, "Battery");
}

QString accessibilityValue(const BluetoothAudioContent& content, int additionalDeviceCount) {
    QStringList parts{stateLabel(content.connectionState)};
    for (const BluetoothBatteryItem& item : BluetoothDevicePresentation::batteryItems(content.battery)) {
        parts.append(componentLabel(item.component) + u' ' + QString::number(item.percent) + u'%');
    }
    // The list starts with the state alone, so a size of one means the loop added no reading. This
    // check must come before the further devices are appended, or their entry would hide the lack
    // of battery data.
    if (parts.size() == 1) parts.append(NimbrelLocalization::text("Battery data unavailable"));
    if (additionalDeviceCount > 0) parts.append(additionalDevicesLabel(additionalDeviceCount));
    return parts.join(QStringLiteral(", "));
}

QString additionalDevicesLabel(int additionalDeviceCount) {
    return additionalDeviceCount > 0 ? localizedFormat("+%d more", additionalDeviceCount) : QString();
}

RGBAColor dotColor(State state) {
    switch (state) {
    case State::connected:
        return DesignTokens::tintCharge;
    case State::lowBattery:
        return DesignTokens::tintWarning;
    case State::disconnected:
        break;
    }
    return DesignTokens::textSecondary;
}

RGBAColor stateLineColor(State state) {
    return state == State::lowBattery ? DesignTokens::tintWarning : DesignTokens::textSecondary;
}

RGBAColor percentColor(int percent) {
    // The bound is inclusive: 20 gets the warning tint, 21 does not.
    return percent <= lowPercent ? DesignTokens::tintWarning : DesignTokens::textSecondary;
}

}  // namespace nimbrel::SystemListeningDevicePresentation
