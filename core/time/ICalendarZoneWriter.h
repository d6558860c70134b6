#pragma once

#include <string>

#include "core/time/ZoneTimeline.h"

namespace nimbrel::ICalendarZoneWriter {

// The zone as iCalendar's VTIMEZONE writes it (RFC 5545), under the TZID "Local": each change of offset up
// to the end of `ZoneTimeline::lastYearOfChanges`, by the local time it happens at, in one observance for
// each pair of offsets it changes between; a zone that never changes, one observance of its offset.
std::string write(const ZoneTimeline& timeline);

}  // namespace nimbrel::ICalendarZoneWriter
