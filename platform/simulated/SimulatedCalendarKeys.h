#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/events/Date.h"
#include "platform/simulated/SimulatedCalendarState.h"

// The values of the calendar store's and the clock's scenario keys. Each throws SimulatedScenarioError,
// naming `key`, for a value of the wrong kind.
namespace nimbrel::SimulatedCalendarKeys {

// "YYYY-MM-DDTHH:MM" with optional ":SS", then "Z", "+HH:MM" or "-HH:MM" for a time of that offset from
// UTC; without one, the local time of the machine's zone (of a local time that occurs twice, the first).
Date dateTime(const nlohmann::json& value, std::string_view key);

// An array of calendars, in the store's order: {"id", "title", "account", "color" ("#RRGGBB"),
// "writable" (default true)}; "id" and "title" are required.
std::vector<CalendarStoreCalendar> calendars(const nlohmann::json& value, std::string_view key);

// An array of events: {"id", "title", "start", "end", "allDay", "calendar", "url", "location", "notes",
// "repeatEvery" (seconds, more than 0), "repeatCount" (1 to 1000, default 1)}; "start", "end" and
// "calendar" are required, and the end is not before the start.
std::vector<SimulatedCalendarEvent> events(const nlohmann::json& value, std::string_view key);

}  // namespace nimbrel::SimulatedCalendarKeys
