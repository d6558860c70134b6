#pragma once

#include <string>

#include <libecal/libecal.h>

#include "core/tasks/TaskListEntry.h"

namespace nimbrel {

// One task of the store (a VTODO) in plain values, as a task of the list named `listName`. A due date
// without a time is due through that day of `localZone` (the entry holds the day's end); a due time
// without a zone is read in `localZone`, one with a zone the library knows in that zone, one in UTC as such.
TaskListEntry taskListEntry(ICalComponent* task, const std::string& listName, ICalTimezone* localZone);

}  // namespace nimbrel
