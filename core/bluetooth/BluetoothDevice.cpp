/*
 * Derives a table key for a device and tells whether two device objects are the same hardware, in
 * both cases preferring the normalized address. The fallbacks differ: the table key uses the
 * display name, while the comparison uses the session token.
 */
#include "core/bluetooth/BluetoothDevice.h"

#include "core/bluetooth/BluetoothDeviceText.h"

namespace nimbrel {
namespace {

std::string addressKey(const BluetoothDevice& device) {
    return device.address ? normalizedAddressText(*device.address) : std::string();
}

}  // namespace

std::string normalizedAddress(const BluetoothDevice& device) {
    if (std::string address = addressKey(device); !address.empty()) {
        return address;
    }
    // The name key drops the hyphen, so a nameless device gets "name-bluetoothaudio".
    return "name-" + nameKey(device.displayName() ? std::string_view(*device.displayName())
                                                  : std::string_view("bluetooth-audio"));
}

bool samePhysicalPeer(const BluetoothDevice& lhs, const BluetoothDevice& rhs) {
    const std::string left = addressKey(lhs);
    const std::string right = addressKey(rhs);
    // One missing address is enough to fall back to the tokens.
    if (!left.empty() && !right.empty()) {
        return left == right;
    }
    return lhs.sessionToken == rhs.sessionToken;
}

}  // namespace nimbrel
