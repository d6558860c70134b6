/*
 * Holds the calendar and media activity options with their defaults. Each struct lists its fields
 * in members() as pairs of a key and a member pointer, so generic code can walk them without
 * naming them. The outer struct lists the two inner ones the same way, which makes the sections
 * nest.
 */
#pragma once

#include <tuple>

#include "core/settings/SettingsMember.h"

namespace nimbrel {

// "calendar" inside "activities".
struct CalendarActivitySettings {
    bool useCalendarColor = true;
    bool showEventIndicators = true;
    bool playSoundOnEvent = false;
    bool playHourlyChime = false;

    bool operator==(const CalendarActivitySettings&) const = default;

    // A new field needs an entry here too, or code that walks this list does not see it, although
    // the defaulted comparison already covers it. The key is separate text, so renaming a field
    // leaves its key unchanged.
    static constexpr auto members() {
        using S = CalendarActivitySettings;
        return std::tuple{SettingsMember{"useCalendarColor", &S::useCalendarColor},
                          SettingsMember{"showEventIndicators", &S::showEventIndicators},
                          SettingsMember{"playSoundOnEvent", &S::playSoundOnEvent},
                          SettingsMember{"playHourlyChime", &S::playHourlyChime}};
    }
};

// "media" inside "activities".
struct MediaActivitySettings {
    bool hideWhileSourceAppIsActive = false;
    bool hideTitleExtras = false;

    bool operator==(const MediaActivitySettings&) const = default;

    static constexpr auto members() {
        using S = MediaActivitySettings;
        return std::tuple{SettingsMember{"hideWhileSourceAppIsActive", &S::hideWhileSourceAppIsActive},
                          SettingsMember{"hideTitleExtras", &S::hideTitleExtras}};
    }
};

// The "activities" section of the settings document.
struct ActivitySettings {
    CalendarActivitySettings calendar;
    MediaActivitySettings media;

    // Compares the nested sections through their own operators, so a difference in one inner
    // option makes the whole unequal.
    bool operator==(const ActivitySettings&) const = default;

    static constexpr auto members() {
        return std::tuple{SettingsMember{"calendar", &ActivitySettings::calendar},
                          SettingsMember{"media", &ActivitySettings::media}};
    }
};

}  // namespace nimbrel
