#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/input/ScrollDeviceClient.h"
#include "platform/x11/QtX11Connection.h"

namespace nimbrel {

// Scrolling devices as the X server's libinput driver describes them in their input device properties:
// a device that offers two-finger or edge scrolling is a touchpad, and its natural-scrolling property
// says whether the driver inverts its deltas (which Qt's events on X11 do not report). A device without
// these properties (another driver, or a master device) is not described. Main thread only.
class X11ScrollDeviceClient final : public ScrollDeviceClient {
public:
    static constexpr const char* naturalScrollingProperty = "libinput Natural Scrolling Enabled";
    static constexpr const char* scrollMethodsProperty = "libinput Scroll Methods Available";

    // Nothing when Qt does not run on X11.
    static std::unique_ptr<X11ScrollDeviceClient> create();

    std::optional<ScrollDeviceTraits> traits(std::int64_t deviceID) override;

private:
    X11ScrollDeviceClient(QtX11Connection x11, std::uint32_t naturalScrollingAtom, std::uint32_t scrollMethodsAtom);

    QtX11Connection x11_;
    std::uint32_t naturalScrollingAtom_;
    std::uint32_t scrollMethodsAtom_;
};

}  // namespace nimbrel
