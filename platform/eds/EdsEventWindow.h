#pragma once

#include <string>

#include <libecal/libecal.h>

#include "core/time/WallInstant.h"

namespace nimbrel {

// Where an event calendar's objects are read: the window followed, the moment from which occurrences
// count, and how the calendar's times are read (times without a zone and all-day dates in `localZone`,
// zone names through `client`: the calendar's own zones, then the store's; libical's built-in zones where
// the objects are read without a client).
struct EdsEventWindow {
    WallInstant start;
    WallInstant end;
    // Occurrences that end by then are left out, and do not count towards an event's bound.
    WallInstant from;
    ECalClient* client = nullptr;
    ICalTimezone* localZone = nullptr;
    std::string calendarID;

    // The zone `time`, the value of `property` (a DTSTART, DTEND or RECURRENCE-ID), is read in: UTC for a
    // UTC time, the zone its TZID names (null when none has that name), else `localZone`.
    ICalTimezone* zoneOf(ICalProperty* property, ICalTime* time) const;
};

// The zone named `tzid` as `window` (an EdsEventWindow) reads zone names; the store's recurrence generator
// is handed it, so that it reads a series' times as the window does.
ICalTimezone* edsWindowZoneNamed(const gchar* tzid, gpointer window, GCancellable* cancellable, GError** error);

}  // namespace nimbrel
