#pragma once

#include <optional>
#include <string>

namespace nimbrel {

// One event calendar of the user's calendar store, for pickers and settings. Its texts come from the
// store: outside text, shown as plain text.
struct CalendarDescriptor {
    // The store's identifier of the calendar.
    std::string id{};
    // The calendar's title as the store gives it.
    std::string title{};
    // The title of the account that holds the calendar, trimmed; absent when there is none or it is blank.
    std::optional<std::string> sourceTitle{};
    // "#RRGGBB" in upper-case hexadecimal digits; absent without a colour.
    std::optional<std::string> colorHex{};
    // The calendar takes new events.
    bool isWritable = false;
    // The store's default calendar for new events.
    bool isDefault = false;

    // The title, or "title — account" when the account's trimmed title differs from the title apart
    // from letter case.
    std::string settingsDisplayName() const;

    bool operator==(const CalendarDescriptor&) const = default;
};

}  // namespace nimbrel
