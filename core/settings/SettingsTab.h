#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "core/settings/CaseNames.h"

namespace nimbrel {

// The tabs of the settings window, in sidebar order (allCases<SettingsTab>()).
enum class SettingsTab {
    general,
    appearance,
    displays,
    sources,
    battery,
    bluetooth,
    sound,
    focus,
    network,
    nowPlaying,
    calendar,
    shelf,
    lockScreen,
    updates,
    permissions,
    accessibility,
    diagnostics,
    about,
};

// The four groups of the sidebar, in order.
enum class SettingsGroup { app, notifications, activities, system };

// The colour of a tab's sidebar tile, one of the system's named colours.
enum class SettingsTint { gray, orange, green, pink, indigo, blue, red, black };

template <>
struct CaseNames<SettingsTab> {
    static constexpr std::array<std::string_view, 18> names{
        "general",    "appearance", "displays",    "sources",       "battery",     "bluetooth",
        "sound",      "focus",      "network",     "nowPlaying",    "calendar",    "shelf",
        "lockScreen", "updates",    "permissions", "accessibility", "diagnostics", "about"};
};

template <>
struct CaseNames<SettingsGroup> {
    static constexpr std::array<std::string_view, 4> names{"app", "notifications", "activities", "system"};
};

// What the sidebar shows of a tab: its English title (looked up when shown), its symbol, tint and group.
struct SettingsTabLook {
    std::string_view title;
    std::string_view symbol;
    SettingsTint tint;
    SettingsGroup group;
};

// An English text the search finds a tab by, and the heading of the section of the tab's page it leads
// to; none where the text is a heading itself, or names no section. The search finds the keyword by its
// heading too, and by the other words people say for it that its texts do not hold.
struct SettingsKeyword {
    // A keyword of the table, written as its text alone, with its section, and with its other words.
    constexpr SettingsKeyword(const char* keyword, const char* heading = "", const char* otherWords = "")
        : text(keyword), section(heading), synonyms(otherWords) {}

    std::string_view text;
    std::string_view section;
    // Words separated by spaces.
    std::string_view synonyms;

    // The heading the keyword leads to: its section's, else its own text.
    std::string_view heading() const { return section.empty() ? text : section; }
};

namespace SettingsTabs {

// The text a tab is stored and searched by.
inline std::string_view id(SettingsTab tab) {
    return caseName(tab);
}
// The tab whose id is exactly `text`.
inline std::optional<SettingsTab> fromID(std::string_view text) {
    return caseNamed<SettingsTab>(text);
}

const SettingsTabLook& look(SettingsTab tab);
// The group's English title; none for the first group.
std::optional<std::string_view> groupTitle(SettingsGroup group);
// The English keywords the search finds a tab by, besides its title, id and group title.
std::span<const SettingsKeyword> keywords(SettingsTab tab);

}  // namespace SettingsTabs

}  // namespace nimbrel
