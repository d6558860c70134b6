#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unicode/timezone.h>
#include <QTimeZone>

namespace nimbrel {

// The one zone the program names days and hours in, the zone of the C library's local time, by its name in
// the time-zone database (`TimeZoneNameResolver`: the zone `TZ` names, by name (in `TZDIR` when set) or
// by the path of its file, else the system's, /etc/localtime), so that ICU, Qt and the calendar store read
// it alike. Where no zone of the database is named (a zone rule in `TZ`, a copy of a zone file that
// matches none, a name ICU does not know), it is the fixed zone of the C library's present offset
// ("Etc/GMT-9"), or UTC for an offset of no whole number of hours, which the log says once. Resolved anew
// at each call, so that a change of the system's zone counts from the next call on. Call it on the main
// thread.
std::unique_ptr<icu::TimeZone> programTimeZone();

// That zone's identifier in the time-zone database ("Pacific/Auckland"), as the calendar store's
// conversions name it.
std::string programTimeZoneID();

// The file that zone is read from, as `TZ` (and `TZDIR`) or their absence name it: whose change is a
// change of the zone.
std::filesystem::path programTimeZoneFile();

// That zone as Qt names it, which the labels of dates and times are written in.
QTimeZone programQtTimeZone();

}  // namespace nimbrel
