/*
 * Answers what kind of device scrolls by reading two libinput properties from the X server. The
 * property names are interned as atoms once, in create, and each traits call then sends two
 * requests and reads both replies as bytes. It keeps no answers, so each call with an identifier
 * in range costs a round trip and sees the current settings.
 */
#include "platform/input/X11ScrollDeviceClient.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace nimbrel {

namespace {

// The first bytes of an 8-bit device property, zeros past its end; nothing when the device lacks it.
template <std::size_t count>
std::optional<std::array<std::uint8_t, count>> readBytes(xcb_connection_t* connection,
                                                         xcb_input_xi_get_property_cookie_t cookie) {
    // A device that is gone answers with an error, taken here rather than left to Qt's error log.
    xcb_generic_error_t* error = nullptr;
    const X11Reply<xcb_input_xi_get_property_reply_t> reply(
        xcb_input_xi_get_property_reply(connection, cookie, &error));
    const X11Reply<xcb_generic_error_t> failure(error);
    // An absent property comes back as a successful reply of type none, so checking for a null
    // reply alone would not catch it.
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8 || reply->num_items == 0) {
        return std::nullopt;
    }
    std::array<std::uint8_t, count> bytes{};
    // Copies no more than the reply holds: with two items and a count of three, the last byte
    // stays zero.
    std::memcpy(bytes.data(), xcb_input_xi_get_property_items(reply.get()),
                std::min<std::size_t>(count, reply->num_items));
    return bytes;
}

}  // namespace

std::unique_ptr<X11ScrollDeviceClient> X11ScrollDeviceClient::create() {
    const std::optional<QtX11Connection> x11 = qtX11Connection();
    if (!x11 || xcb_get_extension_data(x11->connection, &xcb_input_id) == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<X11ScrollDeviceClient>(
        new X11ScrollDeviceClient(*x11, internX11Atom(x11->connection, naturalScrollingProperty),
                                  internX11Atom(x11->connection, scrollMethodsProperty)));
}

X11ScrollDeviceClient::X11ScrollDeviceClient(QtX11Connection x11, std::uint32_t naturalScrollingAtom,
                                             std::uint32_t scrollMethodsAtom)
    : x11_(x11), naturalScrollingAtom_(naturalScrollingAtom), scrollMethodsAtom_(scrollMethodsAtom) {}

std::optional<ScrollDeviceTraits> X11ScrollDeviceClient::traits(std::int64_t deviceID) {
    // X input device identifiers have 16 bits. Without this check the cast would wrap, and 65538
    // would ask about device 2. ScrollEventReader passes -1 for an event without a device.
    if (deviceID < 0 || deviceID > std::numeric_limits<std::uint16_t>::max()) {
        return std::nullopt;
    }
    const auto device = static_cast<xcb_input_device_id_t>(deviceID);
    // Both questions leave before either answer is awaited: one round trip.
    const auto methodsCookie =
        xcb_input_xi_get_property(x11_.connection, device, 0, scrollMethodsAtom_, XCB_GET_PROPERTY_TYPE_ANY, 0, 1);
    // The length is counted in units of four bytes, so the 1 asked for covers the three method
    // flags as well as this single one.
    const auto naturalCookie =
        xcb_input_xi_get_property(x11_.connection, device, 0, naturalScrollingAtom_, XCB_GET_PROPERTY_TYPE_ANY, 0, 1);
    // Two-finger, edge, button.
    const auto methods = readBytes<3>(x11_.connection, methodsCookie);
    // Both replies are taken before either is tested, so neither is left waiting on Qt's
    // connection.
    const auto natural = readBytes<1>(x11_.connection, naturalCookie);
    if (!methods || !natural) {
        return std::nullopt;
    }
    // Button scrolling does not count: methods 0, 0, 1 are no touchpad, while 1, 1, 0 are.
    return ScrollDeviceTraits{.isTouchpad = (*methods)[0] != 0 || (*methods)[1] != 0,
                              .naturalScrolling = (*natural)[0] != 0};
}

}  // namespace nimbrel
