#pragma once

#include <string>

#include <libecal/libecal.h>

#include "core/tasks/TaskListEntry.h"

namespace nimbrel {

// One task of the store (a VTODO) in plain values, as a task of the list named `listName`. A due date
// without a time stays that date; a due time in UTC or in a zone the library knows is the instant it names;
// one without a zone, or in a zone the library does not know, is kept as a time on the local clock, for the
// program to read in the zone it counts days in.
TaskListEntry taskListEntry(ICalComponent* task, const std::string& listName);

}  // namespace nimbrel
