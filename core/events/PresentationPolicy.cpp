/*
 * Supplies the built-in router policy and decides whether a policy refuses an event, first by kind
 * and then by the narrower headset rule.
 */
#include "core/events/PresentationPolicy.h"

#include <variant>

#include "core/events/HUDEvent.h"

namespace nimbrel {

const PresentationPolicy& PresentationPolicy::defaultPolicy() {
    // Built once, on the first call; every caller shares this one constant object.
    static const PresentationPolicy policy{
        .hudEnabled = true,
        .maxQueueDepth = 8,
        .defaultPeekDuration = Duration::milliseconds(2500),
        .cooldownPerKind = {{HUDKind::power, Duration::seconds(5)}, {HUDKind::connectivity, Duration::seconds(15)}},
        .suppressedKinds = {},
        .suppressHeadphoneConnections = false,
    };
    return policy;
}

bool PresentationPolicy::suppresses(const HUDEvent& event) const {
    if (suppressedKinds.contains(event.kind())) {
        return true;
    }
    if (!suppressHeadphoneConnections || event.kind() != HUDKind::audioActivity) {
        return false;
    }
    // Null when the event carries other content, so audioActivity events that are not Bluetooth
    // audio pass.
    const auto* headset = std::get_if<BluetoothAudioContent>(&event.content());
    return headset != nullptr && headset->connectionState != BluetoothAudioContent::ConnectionState::lowBattery;
}

}  // namespace nimbrel
