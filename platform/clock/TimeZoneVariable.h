#pragma once

#include "platform/clock/TimeZoneNameResolver.h"

namespace nimbrel::TimeZoneVariable {

// Leaves the zone to the C library only where the file it would read for it (`TimeZoneNameResolver::fileOf`:
// the file `TZ` names, else the local zone file) is missing or a regular file of at most
// `TimeZoneNameResolver::maximumZoneFileSize` bytes. Any other (a named pipe, whose reader waits for a writer;
// a device; a folder; a larger file) sets `TZ` to "UTC" and unsets `TZDIR`, so that neither the C library,
// nor Qt, nor ICU opens it, and logs why. Call it first in the program, before any thread starts and before
// anything asks for the local time.
void settle(const TimeZoneNameResolver& resolver = TimeZoneNameResolver());

}  // namespace nimbrel::TimeZoneVariable
