#pragma once

#include <QString>

#include "platform/clock/TimeZoneNameResolver.h"
#include "platform/clock/TimeZoneVariables.h"

namespace nimbrel::TimeZoneVariable {

// The values of `TZ` and `TZDIR` the program counts by, and why they are not those it was given (empty where
// they are).
struct Settlement {
    TimeZoneVariables variables;
    QString refusal;
};

// `variables` where the file the C library would read for the zone under them (`TimeZoneNameResolver::fileOf`:
// the file `TZ` names, else the local zone file) is missing or a regular file of at most
// `TimeZoneNameResolver::maximumZoneFileSize` bytes. For any other (a named pipe, whose reader waits for a
// writer; a device; a folder; a larger file), `TZ` "UTC" and no `TZDIR`, so that neither the C library, nor Qt,
// nor ICU opens it, with the reason.
Settlement settled(const TimeZoneVariables& variables, const TimeZoneNameResolver& resolver = TimeZoneNameResolver());

// Sets this process's `TZ` and `TZDIR` to the values `settled` answers for those it has where they are refused,
// and logs why. Call it first in the program, before any thread starts (the environment is changed only then)
// and before anything asks for the local time.
void settle();

}  // namespace nimbrel::TimeZoneVariable
