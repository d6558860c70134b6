/*
 * Serves the program's zone in its several forms from one shared reader, so the callers also share
 * what that reader keeps.
 */
#include "platform/clock/ProgramTimeZone.h"

#include "platform/clock/ProgramTimeZoneReader.h"

namespace nimbrel {
namespace {

// Made at the first call and not during static initialisation, when the environment may not be
// settled.
ProgramTimeZoneReader& programZoneReader() {
    static ProgramTimeZoneReader reader;
    return reader;
}

}  // namespace

std::unique_ptr<icu::TimeZone> programTimeZone() {
    return programZoneReader().icuZone();
}

std::string programStoreTimeZone() {
    return programZoneReader().storeZone();
}

std::filesystem::path programTimeZoneFile() {
    return programZoneReader().file();
}

QTimeZone programQtTimeZone() {
    return programZoneReader().qtZone();
}

std::unique_ptr<icu::TimeZone> icuTimeZoneOf(const QTimeZone& zone) {
    return programZoneReader().icuZoneOf(zone);
}

}  // namespace nimbrel
