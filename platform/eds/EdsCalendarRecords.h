#pragma once

#include <string>

#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include "core/calendar/CalendarDraft.h"
#include "core/calendar/CalendarStoreRecords.h"
#include "core/time/WallInstant.h"
#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

// The conversions between the store's objects and the program's records that the calendar session makes:
// what it asks a calendar's view for, what it writes, and how it names a calendar. Each runs on the
// session's thread, through the opened libraries (`eds()`).

// The store's text, or an empty one for none.
std::string edsText(const char* text);

// The query of a view of the events with an occurrence in [start, end), whatever zone the store places
// all-day dates and floating times by.
std::string edsEventQuery(WallInstant start, WallInstant end);
// The query of the events with an occurrence in [start, end) of those whose times are in UTC or a zone
// they name, which the store places as the program does: it reaches no further than `end`, up to which the
// store works out each series that starts earlier.
std::string edsZonedEventQuery(WallInstant start, WallInstant end);

// libical's built-in zone of the name in the time-zone database ("Europe/Berlin"); UTC for a name it does
// not know.
ICalTimezone* edsZoneNamed(const std::string& name);

// A zone of its own from an iCalendar definition (a VTIMEZONE); null for text that is none, or that libical
// cannot read as one.
GObjectPointer<ICalTimezone> edsZoneDefined(const std::string& definition);

// A new event of the draft, with a new identifier: the dates of an all-day event are its days in `dayZone`,
// times are written in UTC.
GObjectPointer<ICalComponent> edsNewEvent(const ValidatedCalendarDraft& draft, ICalTimezone* dayZone);

// A copy of the task marked done: its status, its completion time (now) and 100 %. Null when the store's
// library cannot read the task.
GObjectPointer<ECalComponent> edsCompletedTask(ICalComponent* task);

// The calendar as the program lists it: its display name, the calendar extension's colour, its parent
// source's name as the account, and writable while `client` is connected and not read-only.
CalendarStoreCalendar edsDescribedCalendar(const std::string& id, ESource* source, ESourceRegistry* registry,
                                           ECalClient* client);

}  // namespace nimbrel
