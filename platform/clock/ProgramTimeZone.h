#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unicode/timezone.h>
#include <QTimeZone>

namespace nimbrel {

// The one zone the program names days and hours in, the zone of the C library's local time, in the form each of
// its readers takes (`ProgramTimeZoneReader`, over the system's zone files: the zone `TZ` names, by name (in
// `TZDIR` when set) or by the path of its file, else the system's, /etc/localtime; else the rule `TZ` writes;
// else UTC). `TZ` and `TZDIR` are read from the environment at the first call, once the program's start has
// settled them (`TimeZoneVariable::settle`); the zone is resolved anew at each call, so that a change of the
// system's zone counts from the next call on. Call them on the main thread.

// The zone as ICU counts days and hours in it.
std::unique_ptr<icu::TimeZone> programTimeZone();

// The zone as the calendar store's conversions take it: its name in the time-zone database ("Pacific/Auckland"),
// else its definition as an iCalendar VTIMEZONE.
std::string programStoreTimeZone();

// The file that zone is read from, as `TZ` (and `TZDIR`) or their absence name it: whose change is a
// change of the zone.
std::filesystem::path programTimeZoneFile();

// That zone as Qt names it, which the labels of dates and times are written in.
QTimeZone programQtTimeZone();

// ICU's zone for a zone of Qt's: the program's zone for `programQtTimeZone()`, else ICU's zone of its
// identifier.
std::unique_ptr<icu::TimeZone> icuTimeZoneOf(const QTimeZone& zone);

}  // namespace nimbrel
