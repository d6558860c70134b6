#include "platform/clock/ProgramTimeZone.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <unicode/ucal.h>
#include <unicode/unistr.h>
#include <QString>

#include "platform/AppLogger.h"
#include "platform/clock/TimeZoneNameResolver.h"

namespace nimbrel {
namespace {

constexpr long secondsPerHour = 3600;
// The fixed zones of the database run from 12 hours behind UTC to 14 ahead.
constexpr long furthestHoursBehind = 12;
constexpr long furthestHoursAhead = 14;

// Writes the line on how the zone was named once while it is named so: `situation` tells that in full
// (the line hides what is private); a line of no words stands for a zone named plainly.
void reportOnce(const std::string& situation, const QString& line) {
    static std::string reported;
    if (situation == reported) return;
    reported = situation;
    if (!line.isEmpty()) AppLogger::app().notice(line);
}

// ICU's zone of that name; null for a name ICU does not know.
std::unique_ptr<icu::TimeZone> knownZone(const std::string& name) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
    icu::UnicodeString id;
    if (!zone || zone->getID(id) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return nullptr;
    return zone;
}

// The database's fixed zone at the C library's present offset, "Etc/GMT-9" for 9 hours ahead of UTC;
// "Etc/UTC" for no such zone.
std::string presentOffsetZoneName() {
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local) || local.tm_gmtoff % secondsPerHour != 0) return "Etc/UTC";
    const long hours = local.tm_gmtoff / secondsPerHour;
    if (hours == 0 || hours < -furthestHoursBehind || hours > furthestHoursAhead) return "Etc/UTC";
    return "Etc/GMT" + std::string(hours > 0 ? "-" : "+") + std::to_string(std::labs(hours));
}

// What names the zone, for the log: `TZ` and the file it names, or the local zone file.
QString described(const char* tz, const TimeZoneNameResolver::Resolution& resolution) {
    if (!tz) return QStringLiteral("the zone file %1").arg(QString::fromStdString(resolution.file.string()));
    return QStringLiteral("TZ %1 (the file %2)")
        .arg(AppLogger::privateValue(QString::fromLocal8Bit(tz)),
             AppLogger::privateValue(QString::fromStdString(resolution.file.string())));
}

const TimeZoneNameResolver& zoneNameResolver() {
    static const TimeZoneNameResolver resolver;
    return resolver;
}

}  // namespace

std::unique_ptr<icu::TimeZone> programTimeZone() {
    const char* tz = std::getenv("TZ");
    const TimeZoneNameResolver::Resolution resolution = zoneNameResolver().resolve(tz, std::getenv("TZDIR"));
    const std::string situation = (tz ? std::string("TZ=") + tz : std::string("no TZ")) + '\n' +
                                  resolution.file.string() + '\n' + resolution.name.value_or("");
    const QString name = QString::fromStdString(resolution.name.value_or(""));
    if (resolution.name) {
        if (std::unique_ptr<icu::TimeZone> zone = knownZone(*resolution.name)) {
            reportOnce(situation, resolution.byContent
                                      ? QStringLiteral("%1 is no link into the time-zone database; days are "
                                                       "counted in %2, the zone file of the same bytes")
                                            .arg(described(tz, resolution), name)
                                      : QString());
            return zone;
        }
    }
    const std::string fixed = presentOffsetZoneName();
    const QString named = resolution.name ? QStringLiteral("names %1, which ICU does not know").arg(name)
                                          : QStringLiteral("names no zone of the time-zone database");
    reportOnce(situation + '\n' + fixed, QStringLiteral("%1 %2; days are counted in the fixed zone %3")
                                             .arg(described(tz, resolution), named, QString::fromStdString(fixed)));
    return knownZone(fixed);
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

std::filesystem::path programTimeZoneFile() {
    return zoneNameResolver().fileOf(std::getenv("TZ"), std::getenv("TZDIR"));
}

QTimeZone programQtTimeZone() {
    return QTimeZone(QByteArray::fromStdString(programTimeZoneID()));
}

}  // namespace nimbrel
