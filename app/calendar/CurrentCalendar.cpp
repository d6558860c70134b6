/*
 * Makes an ICU calendar on the program's time zone.
 */
#include "app/calendar/CurrentCalendar.h"

#include "platform/clock/ProgramTimeZone.h"

namespace nimbrel {

std::unique_ptr<icu::Calendar> currentCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    // ICU adopts the zone it is given, so ownership is released to it here.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(programTimeZone().release(), status));
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

}  // namespace nimbrel
