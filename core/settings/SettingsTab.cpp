/*
 * Holds the fixed tables behind the settings sidebar and its search, and answers lookups from
 * them. A tab's position in SettingsTab is the index into both the look table and the keyword
 * table, so the three orders must agree, and nothing here checks that they do. The tables are
 * constants with static storage, so the references, spans and texts handed out stay valid for the
 * whole run. Group titles come from a switch instead.
 */
#include "core/settings/SettingsTab.h"

#include <cstddef>

namespace nimbrel::SettingsTabs {

namespace {

using enum SettingsTint;
using enum SettingsGroup;

// Rows follow the order of SettingsTab: battery is the fifth case, so index 4 gives the orange
// "Battery" row. A tab added in the middle of the enum needs its row at the same place, or every
// later tab shows its neighbour's look. Too many rows for the stated size do not compile, but too
// few do, leaving empty titles at the end. The title is not always the case name: permissions is
// shown as "Privacy".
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

// The arguments are text, section and other words. The first entry leads to the heading
// "Autostart" and carries "startup" and "boot" as other words, while "Idle Activity" names no
// section, so heading() returns its own text. "Hot key" and "Hotkey" are two spellings that lead
// to the same heading. The empty section of "Tray icon" is there to reach the third argument and
// still leaves the entry as its own heading.
constexpr SettingsKeyword generalKeywords[]{{"Launch at login", "Autostart", "startup boot"},
                                            {"Idle Activity"},
                                            {"Gestures"},
                                            {"Global shortcut"},
                                            {"Hot key", "Global shortcut"},
                                            {"Hotkey", "Global shortcut"},
                                            {"Expand on hover", "Behavior"},
                                            {"Pause island notifications"},
                                            {"Resume notifications", "Pause island notifications"},
                                            {"Desktop integration"},
                                            {"Alert profile", "Desktop integration"},
                                            {"Complement the desktop", "Desktop integration"},
                                            {"Custom island alerts", "Desktop integration"},
                                            {"Activity alerts"},
                                            {"Timer completion"},
                                            {"Headphone connection alerts", "Activity alerts"},
                                            {"Tray icon", "", "indicator notification area"}};
// Plain strings become keywords through the constructor's default arguments, which works only
// while that constructor is not explicit. Braces are needed where an entry has a section or other
// words.
constexpr SettingsKeyword appearanceKeywords[]{
    "Accent",      "Animation",       {"Size", "", "scale zoom"}, "Contrast outline",  "Wallpaper",
    "System page", "Show headphones", "Show computer status",     "Show timer presets"};
constexpr SettingsKeyword displaysKeywords[]{"Built-in display", "Full screen", "Screen sharing and recording",
                                             "Hide in selected apps"};
constexpr SettingsKeyword sourcesKeywords[]{"Calendar",  "Tasks",       "To-dos", "Permissions",
                                            "Bluetooth", "Now Playing", "Focus"};
constexpr SettingsKeyword batteryKeywords[]{
    "Low battery threshold", "Power saver", "Charge", "Power", "Duration", "Sound"};
constexpr SettingsKeyword bluetoothKeywords[]{"AirPods", "Headphones", "Artwork", "Battery", "Duration"};
constexpr SettingsKeyword soundKeywords[]{"Volume", "Output", "Speaker", "Show percentage", "Duration"};
constexpr SettingsKeyword focusKeywords[]{"Do Not Disturb", "Focus Status", "Focus store", "Duration"};
constexpr SettingsKeyword networkKeywords[]{{"Wi-Fi", "", "wifi wireless WLAN"}, "Ethernet", "Connection", "Duration"};
constexpr SettingsKeyword nowPlayingKeywords[]{"Music", "Spotify", "Player", "Artwork"};
constexpr SettingsKeyword calendarKeywords[]{"Lead time", "Events", "Calendar colors", "Hourly chime"};
constexpr SettingsKeyword shelfKeywords[]{
    "Files", "Clipboard History", "Remember new text copies", {"Clear items after dragging them out", "", "tray"}};
// "Wallpaper" leads to "Material" here but is its own heading among the appearance keywords,
// because the section belongs to the entry and not to the text.
constexpr SettingsKeyword lockScreenKeywords[]{"Glass tint",
                                               "Lock and unlock sounds",
                                               "Material",
                                               "Lock Screen",
                                               "Widget size",
                                               "Lock-screen compatibility mode",
                                               {"Wallpaper", "Material"}};
constexpr SettingsKeyword updatesKeywords[]{"Version", "Build", "Release notes", "Download", "Check for Updates…"};
constexpr SettingsKeyword permissionsKeywords[]{"Calendar", "Privacy", "Permissions", "Players and task lists"};
constexpr SettingsKeyword accessibilityKeywords[]{"Reduce Motion", "Increase Contrast", "Keyboard",
                                                  "Longer event timeouts"};
constexpr SettingsKeyword diagnosticsKeywords[]{"Support", "Copy Diagnostics", "Export"};
// A text may serve several tabs: "Version" is also an updates keyword.
constexpr SettingsKeyword aboutKeywords[]{"Version", "Welcome", "Nimbrel"};

// Spans let arrays of different lengths share one table. The order is again that of SettingsTab,
// and a forgotten entry would compile, shifting the later tabs and leaving the last one with an
// empty span.
constexpr std::array<std::span<const SettingsKeyword>, 18> tabKeywords{
    generalKeywords,       appearanceKeywords,  displaysKeywords,   sourcesKeywords, batteryKeywords,
    bluetoothKeywords,     soundKeywords,       focusKeywords,      networkKeywords, nowPlayingKeywords,
    calendarKeywords,      shelfKeywords,       lockScreenKeywords, updatesKeywords, permissionsKeywords,
    accessibilityKeywords, diagnosticsKeywords, aboutKeywords};

}  // namespace

// The index is not range-checked, so `tab` must be one of the declared cases.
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
    // Reached only by a value outside the declared cases, which an enum can hold through a cast;
    // without it the function would end without returning.
    return std::nullopt;
}

// The length varies by tab: diagnostics gives 3 keywords, appearance 9. As in look, the index is
// unchecked.
std::span<const SettingsKeyword> keywords(SettingsTab tab) {
    return tabKeywords[static_cast<std::size_t>(tab)];
}

}  // namespace nimbrel::SettingsTabs
