#pragma once

#include <QString>

#include "app/bluetooth/BluetoothDevicePresentation.h"
#include "core/appearance/RGBAColor.h"
#include "core/events/BluetoothAudioContent.h"

namespace nimbrel::SystemListeningDevicePresentation {

// The texts and colours of the System page's headset block, looked up in the localization tables.
QString stateLabel(BluetoothAudioContent::ConnectionState state);
QString componentLabel(BluetoothBatteryItem::Component component);
// The state, one "<component> <percent>%" per battery reading (or that no battery data is known), and
// how many further devices are connected: "Connected, Left 80%, Right 75%, +2 more".
QString accessibilityValue(const BluetoothAudioContent& content, int additionalDeviceCount);
// "+%d more" for one or more further devices; empty for none.
QString additionalDevicesLabel(int additionalDeviceCount);

// The status dot: green connected, secondary disconnected, yellow on low battery.
RGBAColor dotColor(BluetoothAudioContent::ConnectionState state);
// The colour of the state line, which shows only when the device is not simply connected.
RGBAColor stateLineColor(BluetoothAudioContent::ConnectionState state);
// A battery percentage: yellow at 20 and below, whatever the user's low-battery threshold.
RGBAColor percentColor(int percent);

inline constexpr int lowPercent = 20;

}  // namespace nimbrel::SystemListeningDevicePresentation
