/*
 * Watches Qt's native events for a focused window losing the keyboard to a grab, then asks the
 * server which keys are down to tell a taken key press from other grabs. The event itself names no
 * key, which is why the second step is needed. The filter is installed only where Qt runs on X11,
 * and a flag remembers that for the destructor.
 */
#include "platform/x11/X11TakenKeyPressWatch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include <QCoreApplication>

#include <xcb/xcb.h>

#include "platform/x11/QtX11Connection.h"
#include "platform/x11/X11Requests.h"

namespace nimbrel {

X11TakenKeyPressWatch::X11TakenKeyPressWatch(std::function<void()> onTaken) : onTaken_(std::move(onTaken)) {
    if (!qtX11Connection()) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    following_ = true;
}

X11TakenKeyPressWatch::~X11TakenKeyPressWatch() {
    if (following_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

// Qt selects the focus changes of its windows. When a grab activates, the server reports the focus as
// moving to the grab window in the grab mode; the detail "pointer" only concerns the window under the
// pointer while the focus is elsewhere.
bool X11TakenKeyPressWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
    // The top bit marks an event that a client sent by request; without it the rest is the event's
    // type.
    if ((static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) != XCB_FOCUS_OUT) return false;
    const auto* const focusOut = static_cast<const xcb_focus_out_event_t*>(message);
    if (focusOut->mode != XCB_NOTIFY_MODE_GRAB || focusOut->detail == XCB_NOTIFY_DETAIL_POINTER ||
        focusOut->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT || focusOut->detail == XCB_NOTIFY_DETAIL_NONE) {
        return false;
    }
    // Asked as the event is handled, so a key already released by then does not count.
    if (keyOtherThanAModifierIsDown()) onTaken_();
    return false;
}

bool X11TakenKeyPressWatch::keyOtherThanAModifierIsDown() const {
    const std::optional<QtX11Connection> x11 = qtX11Connection();
    if (!x11) return false;
    xcb_connection_t* const connection = x11->connection;
    // Both requests go out before either answer is awaited, so the two cost about one round trip.
    const xcb_query_keymap_cookie_t keymapAsked = xcb_query_keymap(connection);
    const xcb_get_modifier_mapping_cookie_t modifiersAsked = xcb_get_modifier_mapping(connection);
    const auto keymap = x11::replyTo(xcb_query_keymap_reply, connection, keymapAsked);
    const auto modifiers = x11::replyTo(xcb_get_modifier_mapping_reply, connection, modifiersAsked);
    if (!keymap || !modifiers) return false;
    // One bit for each of the 256 keycodes: keycode 65 is bit 1 of byte 8.
    std::array<std::uint8_t, 32> down{};
    std::ranges::copy(keymap->keys, down.begin());
    const xcb_keycode_t* const modifierKeys = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const int modifierKeyCount = xcb_get_modifier_mapping_keycodes_length(modifiers.get());
    for (int index = 0; index < modifierKeyCount; ++index) {
        const xcb_keycode_t key = modifierKeys[index];
        // Takes the modifiers out of the set. With a modifier of keycode 64 and another key of 65
        // down, byte 8 goes from 0x03 to 0x02, and the key still counts. Unused places of the
        // mapping hold 0 and clear only bit 0 of byte 0, which stands for no key, as keycodes
        // start at 8.
        down[key / 8] &= static_cast<std::uint8_t>(~(1u << (key % 8)));
    }
    for (const std::uint8_t byte : down) {
        if (byte != 0) return true;
    }
    return false;
}

}  // namespace nimbrel
