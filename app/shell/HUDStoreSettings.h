#pragma once

#include <map>

#include "core/events/HUDKind.h"
#include "core/settings/SettingsEnumerations.h"
#include "core/time/Duration.h"

namespace nimbrel {

// What the settings decide of the island store's behaviour, applied in one piece by
// HUDStore::applySettings. The defaults are the store's values before any settings are applied.
struct HUDStoreSettings {
    static constexpr Duration initialPeekDuration = Duration::milliseconds(2500);

    // Peek time of events that carry none and whose kind has no entry in peekDurationOverrides.
    Duration basePeekDuration = initialPeekDuration;
    // Every effective peek time is doubled.
    bool extendedTimeouts = false;
    // What the compact island shows while nothing peeks; read by the views only.
    IdleContent idleContent = IdleContent::lastEvent;
    // Take keyboard focus whenever the island is open.
    bool keyboardModePreferred = false;
    // The pointer entering the island expands it.
    bool expandOnHover = false;
    // Per-kind peek times, taking precedence over an event's own.
    std::map<HUDKind, Duration> peekDurationOverrides{};
};

}  // namespace nimbrel
