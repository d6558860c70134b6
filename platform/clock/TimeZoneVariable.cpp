/*
 * Examines the zone file's metadata and puts the process on UTC when that file is unfit to read.
 * The check changes nothing itself: it returns the variables to use with a refusal text. The
 * process's environment is touched only when that text is not empty.
 */
#include "platform/clock/TimeZoneVariable.h"

#include <sys/stat.h>

#include <cstdlib>

#include <QString>

#include "platform/AppLogger.h"

namespace nimbrel::TimeZoneVariable {

Settlement settled(const TimeZoneVariables& variables, const TimeZoneNameResolver& resolver) {
    const char* tz = variables.tzValue();
    const std::filesystem::path file = resolver.fileOf(tz, variables.tzdirValue());
    struct stat status {};
    // stat does not open the file, so a named pipe cannot block here; it follows links, so a link
    // is judged by its target.
    if (::stat(file.c_str(), &status) != 0) return {.variables = variables, .refusal = {}};
    const bool regular = S_ISREG(status.st_mode);
    // The limit is inclusive: 65536 bytes pass, 65537 are refused.
    if (regular && static_cast<std::uintmax_t>(status.st_size) <= TimeZoneNameResolver::maximumZoneFileSize) {
        return {.variables = variables, .refusal = {}};
    }
    const QString what =
        regular
            ? QStringLiteral("a file of %1 bytes, more than a zone file holds").arg(static_cast<qint64>(status.st_size))
            : QStringLiteral("no regular file");
    const QString path = QString::fromStdString(file.string());
    return {.variables = {.tz = "UTC", .tzdir = std::nullopt},
            .refusal =
                tz ? QStringLiteral("TZ %1 names %2: %3; the program counts in UTC")
                         .arg(AppLogger::privateValue(QString::fromLocal8Bit(tz)), AppLogger::privateValue(path), what)
                   : QStringLiteral("the local zone file %1 is %2; the program counts in UTC").arg(path, what)};
}

void settle() {
    const Settlement settlement = settled(TimeZoneVariables::ofThisProcess());
    if (settlement.refusal.isEmpty()) return;
    // A refusal carries "UTC", so the value is not null here.
    setenv("TZ", settlement.variables.tzValue(), 1);
    unsetenv("TZDIR");
    AppLogger::app().error(settlement.refusal);
}

}  // namespace nimbrel::TimeZoneVariable
