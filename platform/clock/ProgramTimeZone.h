#pragma once

#include <memory>
#include <string>

#include <unicode/timezone.h>

namespace nimbrel {

// The one zone the program names days and hours in: ICU's host zone, the zone `TZ` names when it names
// one, else the system's (/etc/localtime). Detected anew at each call, so that a change of the system's
// zone counts from the next call on. Call it on the main thread: ICU's detection is not safe from two
// threads at once.
std::unique_ptr<icu::TimeZone> programTimeZone();

// That zone's identifier in the time-zone database ("Pacific/Auckland"), as the calendar store's
// conversions name it; "Etc/Unknown" when the host's zone cannot be told.
std::string programTimeZoneID();

}  // namespace nimbrel
