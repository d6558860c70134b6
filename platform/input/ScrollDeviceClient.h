#pragma once

#include <cstdint>
#include <optional>

namespace nimbrel {

// What the system says of a scrolling device that its events do not carry.
struct ScrollDeviceTraits {
    // Scrolls with the fingers (two fingers or an edge), so its deltas are precise.
    bool isTouchpad = false;
    // Its deltas are inverted from the fingers' or the wheel's motion by the user's setting.
    bool naturalScrolling = false;

    bool operator==(const ScrollDeviceTraits&) const = default;
};

// Describes scrolling devices by the system's identifier of the device. Use on the main thread.
class ScrollDeviceClient {
public:
    virtual ~ScrollDeviceClient() = default;

    // Nothing when the system does not describe the device.
    virtual std::optional<ScrollDeviceTraits> traits(std::int64_t deviceID) = 0;

protected:
    ScrollDeviceClient() = default;
    ScrollDeviceClient(const ScrollDeviceClient&) = default;
    ScrollDeviceClient& operator=(const ScrollDeviceClient&) = default;
};

}  // namespace nimbrel
