/*
 * Compares two audio contents field by field, with both strings going through canonicallyEqual
 * instead of a plain string comparison.
 */
#include "core/events/BluetoothAudioContent.h"

#include "core/text/CanonicalText.h"

namespace nimbrel {

bool BluetoothAudioContent::operator==(const BluetoothAudioContent& other) const {
    return canonicallyEqual(deviceName, other.deviceName) && connectionState == other.connectionState &&
           canonicallyEqual(symbolName, other.symbolName) && battery == other.battery;
}

}  // namespace nimbrel
