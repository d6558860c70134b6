#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar/CalendarEventList.h"
#include "core/calendar/CalendarStoreRecords.h"
#include "core/tasks/TaskListEntry.h"
#include "core/time/WallInstant.h"

namespace nimbrel {

// Whether the desktop's calendar store answers.
struct EdsStoreAvailability {
    // False until the store was found missing, or its source registry has answered or failed.
    bool answered = false;
    // Set while the store is missing, or its registry cannot be reached.
    std::optional<std::string> unavailableDetail{};

    bool operator==(const EdsStoreAvailability&) const = default;
};

// What the store holds of its event calendars for the program at one moment.
struct EdsCalendarSnapshot {
    EdsStoreAvailability availability{};
    // Every enabled event calendar of the registry, those not connected now among them (not writable then).
    std::vector<CalendarStoreCalendar> calendars{};
    std::optional<std::string> defaultCalendarID{};
    // The window the occurrences are of; none before one was followed.
    std::optional<std::pair<WallInstant, WallInstant>> window{};
    // The occurrences of the followed window of each calendar read whole (neither being read nor failed), those
    // that end by the moment they were read from left out, by calendar in the order of their identifiers:
    // each list made once after its calendar changed and shared by the snapshots after. Of a calendar whose
    // occurrences left out for its bound are read again, those that start before the latest start it held.
    // Of all calendars, those being read counted too, the window's bound of those that start first
    // (`EdsEventLists`).
    std::vector<CalendarEventList> events{};
    // Some calendar is being connected, or its view has not given all it held when it started.
    bool reading = false;
    // The calendars whose occurrences of the window are not all held: each with why it could not be opened
    // or read, or none while it is being connected or read (or waits to be connected again after its
    // connection ended: its backend or registry left, at most twice since it was last read whole).
    std::map<std::string, std::optional<std::string>> unread{};
    // The calendars read from the store's copy of their server's, which it could not bring up to date (it
    // could not reach the server): their occurrences may be out of date.
    std::set<std::string> offline{};
    // The start of the earliest last occurrence of an event cut short by its bound, of the latest occurrence
    // a calendar over its bound holds, or of the latest handed on when the calendars together are over it:
    // once the moment read from passes it, what was cut is to be read again from then.
    std::optional<WallInstant> readAgainAt{};
};

// What it holds of its task lists.
struct EdsTaskListSnapshot {
    EdsStoreAvailability availability{};
    // Some task list is being connected, or its tasks have not all been read since it was.
    bool reading = false;
    // The tasks of every task list read, at most `maximumTasks`; none when there are lists and none of them
    // could be read.
    std::optional<std::vector<TaskListEntry>> tasks{};

    static constexpr std::size_t maximumTasks = 10'000;
};

}  // namespace nimbrel
