#include "core/settings/SettingsTab.h"

#include <cstddef>

namespace nimbrel::SettingsTabs {

namespace {

using enum SettingsTint;
using enum SettingsGroup;

constexpr std::array<SettingsTabLook, 18> tabLooks{{
    {"General", "gearshape", gray, app},
    {"Appearance", "paintbrush", gray, app},
    {"Displays", "display.2", gray, app},
    {"Sources", "dot.radiowaves.left.and.right", gray, app},
    {"Battery", "bolt.fill", orange, notifications},
    {"Bluetooth", "headphones", green, notifications},
    {"Sound", "speaker.wave.2.fill", pink, notifications},
    {"Focus", "moon.fill", indigo, notifications},
    {"Network", "wifi", blue, notifications},
    {"Now Playing", "play.fill", red, activities},
    {"Calendar", "calendar", red, activities},
    {"Shelf", "tray.full.fill", gray, activities},
    {"Lock Screen", "lock.fill", black, activities},
    {"Updates", "arrow.triangle.2.circlepath", blue, system},
    {"Privacy", "hand.raised", gray, system},
    {"Accessibility", "figure.wave", gray, system},
    {"Diagnostics", "stethoscope", gray, system},
    {"About", "info.circle", gray, system},
}};

constexpr std::string_view generalKeywords[]{"Launch at login",
                                             "Idle Activity",
                                             "Gestures",
                                             "Global shortcut",
                                             "Expand on hover",
                                             "Pause island notifications",
                                             "Resume notifications",
                                             "Desktop integration",
                                             "Alert profile",
                                             "Complement the desktop",
                                             "Custom island alerts",
                                             "Activity alerts",
                                             "Timer completion",
                                             "Headphone connection alerts"};
constexpr std::string_view appearanceKeywords[]{"Accent",
                                                "Animation",
                                                "Size",
                                                "Contrast outline",
                                                "System page",
                                                "Show headphones",
                                                "Show computer status",
                                                "Show timer presets"};
constexpr std::string_view displaysKeywords[]{"Built-in display", "Full screen", "Screen sharing and recording",
                                              "Hide in selected apps"};
constexpr std::string_view sourcesKeywords[]{"Calendar",  "Tasks",       "Things", "Permissions",
                                             "Bluetooth", "Now Playing", "Focus"};
constexpr std::string_view batteryKeywords[]{
    "Low battery threshold", "Power saver", "Charge", "Power", "Duration", "Sound"};
constexpr std::string_view bluetoothKeywords[]{"AirPods", "Headphones", "Artwork", "Battery", "Duration"};
constexpr std::string_view soundKeywords[]{"Volume", "Output", "Speaker", "Show percentage", "Duration"};
constexpr std::string_view focusKeywords[]{"Do Not Disturb", "Focus Status", "Focus store", "Duration"};
constexpr std::string_view networkKeywords[]{"Wi-Fi", "Ethernet", "Connection", "Duration"};
constexpr std::string_view nowPlayingKeywords[]{"Music", "Spotify", "Player", "Artwork"};
constexpr std::string_view calendarKeywords[]{"Lead time", "Events", "Calendar colors", "Hourly chime"};
constexpr std::string_view shelfKeywords[]{"Files", "Clipboard History", "Remember new text copies",
                                           "Clear items after dragging them out"};
constexpr std::string_view lockScreenKeywords[]{"Liquid Glass", "Lock and unlock sounds",
                                                "Material",     "Lock Screen",
                                                "Widget size",  "Lock-screen compatibility mode"};
constexpr std::string_view updatesKeywords[]{"Version", "Build", "Release notes", "Download", "Check for Updates…"};
constexpr std::string_view permissionsKeywords[]{"Calendar", "Privacy", "Permissions", "Players and task lists"};
constexpr std::string_view accessibilityKeywords[]{"Reduce Motion", "Reduce Transparency", "Keyboard",
                                                   "Longer event timeouts"};
constexpr std::string_view diagnosticsKeywords[]{"Support", "Copy Diagnostics", "Export"};
constexpr std::string_view aboutKeywords[]{"Version", "Welcome", "Nimbrel"};

constexpr std::array<std::span<const std::string_view>, 18> tabKeywords{
    generalKeywords,       appearanceKeywords,  displaysKeywords,   sourcesKeywords, batteryKeywords,
    bluetoothKeywords,     soundKeywords,       focusKeywords,      networkKeywords, nowPlayingKeywords,
    calendarKeywords,      shelfKeywords,       lockScreenKeywords, updatesKeywords, permissionsKeywords,
    accessibilityKeywords, diagnosticsKeywords, aboutKeywords};

}  // namespace

const SettingsTabLook& look(SettingsTab tab) {
    return tabLooks[static_cast<std::size_t>(tab)];
}

std::optional<std::string_view> groupTitle(SettingsGroup group) {
    switch (group) {
    case SettingsGroup::app:
        return std::nullopt;
    case SettingsGroup::notifications:
        return "Notifications";
    case SettingsGroup::activities:
        return "Live Activities";
    case SettingsGroup::system:
        return "Privacy & Support";
    }
    return std::nullopt;
}

std::span<const std::string_view> keywords(SettingsTab tab) {
    return tabKeywords[static_cast<std::size_t>(tab)];
}

}  // namespace nimbrel::SettingsTabs
