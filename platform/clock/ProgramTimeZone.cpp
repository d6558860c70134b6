#include "platform/clock/ProgramTimeZone.h"

#include <unicode/ucal.h>
#include <unicode/unistr.h>

namespace nimbrel {

std::unique_ptr<icu::TimeZone> programTimeZone() {
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone());
}

std::string programTimeZoneID() {
    const std::unique_ptr<icu::TimeZone> zone = programTimeZone();
    if (!zone) return UCAL_UNKNOWN_ZONE_ID;
    icu::UnicodeString id;
    zone->getID(id);
    std::string text;
    id.toUTF8String(text);
    return text;
}

}  // namespace nimbrel
