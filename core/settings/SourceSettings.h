/*
 * Describes one section of the settings document as plain fields plus a table that ties each field
 * to its stored key. The initialisers double as the fallback for members that are missing, null or
 * of the wrong type.
 */
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <tuple>

#include "core/settings/SettingsMember.h"

namespace nimbrel {

// The "sources" section of the settings document: which content sources run, and the calendar
// source's window.
struct SourceSettings {
    bool volumeEnabled = true;
    bool powerEnabled = true;
    bool connectivityEnabled = true;
    bool timerEnabled = true;
    bool otherPlayersEnabled = false;
    bool spotifyEnabled = false;
    bool calendarEnabled = false;
    double calendarLookaheadHours = 8.0;
    // Decoded as a whole number: a stored 5.0 is accepted, while 5.5 is not and leaves the
    // default. No range is enforced here.
    std::int64_t calendarLeadMinutes = 5;
    // Read all or nothing: a single element that is not a string leaves the whole set empty.
    std::set<std::string> excludedCalendarIDs;
    bool bluetoothAudioEnabled = false;
    bool toDosEnabled = false;
    bool focusEnabled = false;
    bool clipboardHistoryEnabled = false;

    bool operator==(const SourceSettings&) const = default;

    static constexpr auto members() {
        using S = SourceSettings;
        return std::tuple{SettingsMember{"volumeEnabled", &S::volumeEnabled},
                          SettingsMember{"powerEnabled", &S::powerEnabled},
                          SettingsMember{"connectivityEnabled", &S::connectivityEnabled},
                          SettingsMember{"timerEnabled", &S::timerEnabled},
                          SettingsMember{"appleMusicEnabled", &S::otherPlayersEnabled},
                          SettingsMember{"spotifyEnabled", &S::spotifyEnabled},
                          SettingsMember{"calendarEnabled", &S::calendarEnabled},
                          SettingsMember{"calendarLookaheadHours", &S::calendarLookaheadHours},
                          SettingsMember{"calendarLeadMinutes", &S::calendarLeadMinutes},
                          SettingsMember{"excludedCalendarIDs", &S::excludedCalendarIDs},
                          SettingsMember{"bluetoothAudioEnabled", &S::bluetoothAudioEnabled},
                          SettingsMember{"thingsEnabled", &S::toDosEnabled},
                          SettingsMember{"focusEnabled", &S::focusEnabled},
                          SettingsMember{"clipboardHistoryEnabled", &S::clipboardHistoryEnabled}};
    }
};

}  // namespace nimbrel
