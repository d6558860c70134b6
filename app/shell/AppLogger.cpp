/*
 * Sends the program's log messages to Qt's logging categories. An accessor picks the logger of one
 * category, and that logger maps the message's level to a Qt severity. Qt's filter rules then
 * decide whether it is printed.
 */
#include "app/shell/AppLogger.h"

#include "app/design/WindowingLog.h"

namespace nimbrel {

namespace {

Q_LOGGING_CATEGORY(appCategory, "com.nimbrel.app.app")
Q_LOGGING_CATEGORY(hudCategory, "com.nimbrel.app.hud")
Q_LOGGING_CATEGORY(sourcesCategory, "com.nimbrel.app.sources")
Q_LOGGING_CATEGORY(servicesCategory, "com.nimbrel.app.services")
Q_LOGGING_CATEGORY(persistenceCategory, "com.nimbrel.app.persistence")

}  // namespace

void Logger::log(LogLevel level, const QString& message) const {
    // Qt has no notice level, so notice shares info's severity, and error goes out as a warning,
    // leaving critical to fault. Without noquote() Qt would put the text in quotation marks and
    // escape it.
    switch (level) {
    case LogLevel::debug:
        qCDebug(category_).noquote() << message;
        break;
    case LogLevel::info:
    case LogLevel::notice:
        qCInfo(category_).noquote() << message;
        break;
    case LogLevel::error:
        qCWarning(category_).noquote() << message;
        break;
    case LogLevel::fault:
        qCCritical(category_).noquote() << message;
        break;
    }
}

namespace AppLogger {

namespace {

// One logger per category, created on first use, safely from any thread (a function-local static).
template <Logger::CategoryFunction category>
const Logger& loggerOf() {
    static const Logger logger(category);
    return logger;
}

}  // namespace

const Logger& app() {
    return loggerOf<appCategory>();
}
const Logger& hud() {
    return loggerOf<hudCategory>();
}
const Logger& windowing() {
    return loggerOf<windowingLog>();
}
const Logger& sources() {
    return loggerOf<sourcesCategory>();
}
const Logger& services() {
    return loggerOf<servicesCategory>();
}
const Logger& persistence() {
    return loggerOf<persistenceCategory>();
}

QString privateValue(const QString& value) {
    // Unset, empty or non-numeric text reads as 0, so "1" reveals the value while "0" or "yes"
    // keeps the placeholder.
    return qEnvironmentVariableIntValue("NIMBREL_LOG_PRIVATE") != 0 ? value : QStringLiteral("<private>");
}

}  // namespace AppLogger

}  // namespace nimbrel
