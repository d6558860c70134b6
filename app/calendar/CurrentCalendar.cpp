#include "app/calendar/CurrentCalendar.h"

#include <unicode/timezone.h>

namespace nimbrel {

std::unique_ptr<icu::Calendar> currentCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::TimeZone::detectHostTimeZone(), status));
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

}  // namespace nimbrel
