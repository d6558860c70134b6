#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include <QString>

namespace nimbrel {

// The expanded island's pages, in pager order (index 0 to 3).
enum class HUDPage { now, today, system, shelf };

inline constexpr std::array<HUDPage, 4> allHUDPages{HUDPage::now, HUDPage::today, HUDPage::system, HUDPage::shelf};

constexpr std::string_view rawValue(HUDPage page) {
    constexpr std::array<std::string_view, 4> names{"now", "today", "system", "shelf"};
    return names[static_cast<std::size_t>(page)];
}

// The English accessibility label, which is also its key in the string tables.
constexpr std::string_view accessibilityLabelKey(HUDPage page) {
    constexpr std::array<std::string_view, 4> labels{"Now", "Today", "System", "File Shelf"};
    return labels[static_cast<std::size_t>(page)];
}

// The localized label the page dots read out and show as their tooltip.
QString accessibilityLabel(HUDPage page);

// The two sections of the File Shelf page.
enum class ShelfSection { files, clipboard };

constexpr std::string_view rawValue(ShelfSection section) {
    return section == ShelfSection::files ? "files" : "clipboard";
}

}  // namespace nimbrel
