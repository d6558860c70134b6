#include "platform/clock/TimeZoneVariable.h"

#include <sys/stat.h>

#include <cstdlib>

#include <QString>

#include "platform/AppLogger.h"

namespace nimbrel::TimeZoneVariable {

void settle(const TimeZoneNameResolver& resolver) {
    const char* tz = std::getenv("TZ");
    const std::filesystem::path file = resolver.fileOf(tz, std::getenv("TZDIR"));
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return;
    const bool regular = S_ISREG(status.st_mode);
    if (regular && static_cast<std::uintmax_t>(status.st_size) <= TimeZoneNameResolver::maximumZoneFileSize) return;
    const QString what =
        regular
            ? QStringLiteral("a file of %1 bytes, more than a zone file holds").arg(static_cast<qint64>(status.st_size))
            : QStringLiteral("no regular file");
    const QString path = QString::fromStdString(file.string());
    const QString line =
        tz ? QStringLiteral("TZ %1 names %2: %3; the program counts in UTC")
                 .arg(AppLogger::privateValue(QString::fromLocal8Bit(tz)), AppLogger::privateValue(path), what)
           : QStringLiteral("the local zone file %1 is %2; the program counts in UTC").arg(path, what);
    setenv("TZ", "UTC", 1);
    unsetenv("TZDIR");
    AppLogger::app().error(line);
}

}  // namespace nimbrel::TimeZoneVariable
