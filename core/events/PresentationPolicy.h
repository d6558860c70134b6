#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

#include "core/events/HUDKind.h"
#include "core/time/Duration.h"

namespace nimbrel {

class HUDEvent;

// The router's configuration: whether the island takes events, how many may wait, the cooldowns per
// kind and which events are refused.
struct PresentationPolicy {
    // When off, the router refuses every event and drops what it holds.
    bool hudEnabled = true;
    // Most events that may wait in the router's queue.
    std::size_t maxQueueDepth = 0;
    // The peek length that goes with the policy; the router itself does not use it.
    Duration defaultPeekDuration{};
    // After an event completes its presentation, later events of its semantic key and of a kind
    // listed here are refused for this long.
    std::unordered_map<HUDKind, Duration> cooldownPerKind{};
    // Kinds refused outright.
    std::unordered_set<HUDKind> suppressedKinds{};
    // Refuse headset connect and disconnect announcements (never their low-battery warnings).
    bool suppressHeadphoneConnections = false;

    // Island on, 8 waiting events, 2.5 s peeks, cooldowns of 5 s for power and 15 s for connectivity,
    // nothing suppressed.
    static const PresentationPolicy& defaultPolicy();

    // True when the event's kind is suppressed, or when it is a headset connect or disconnect
    // announcement (kind audioActivity with Bluetooth audio content not in low battery) while those
    // are suppressed.
    bool suppresses(const HUDEvent& event) const;

    bool operator==(const PresentationPolicy&) const = default;
};

}  // namespace nimbrel
