/*
 * Filters, limits and writes the program's log lines. A line first passes its category's filter,
 * then the shared line budget, then write, which sends it to this thread's direct handler if one
 * is set and otherwise to Qt. The accessors at the end each return a Logger that lasts as long as
 * the program, so callers may keep the reference.
 */
#include "platform/AppLogger.h"

#include <utility>

#include "platform/LogLineBudget.h"

namespace nimbrel {

namespace {

// The program's log categories, each defined here once.
Q_LOGGING_CATEGORY(appCategory, "com.nimbrel.app.app")
Q_LOGGING_CATEGORY(hudCategory, "com.nimbrel.app.hud")
Q_LOGGING_CATEGORY(windowingCategory, "com.nimbrel.app.windowing")
Q_LOGGING_CATEGORY(sourcesCategory, "com.nimbrel.app.sources")
Q_LOGGING_CATEGORY(servicesCategory, "com.nimbrel.app.services")
Q_LOGGING_CATEGORY(persistenceCategory, "com.nimbrel.app.persistence")

}  // namespace

namespace {

// Where the lines logged on this thread go while a DirectLogScope lives; null: through Qt.
thread_local QtMessageHandler directHandler = nullptr;

// Notice shares Qt's info type, having none of its own. Fault leaves the switch for the final
// return, so a value outside the enum also counts as critical.
QtMsgType messageType(LogLevel level) {
    switch (level) {
    case LogLevel::debug:
        return QtDebugMsg;
    case LogLevel::info:
    case LogLevel::notice:
        return QtInfoMsg;
    case LogLevel::error:
        return QtWarningMsg;
    case LogLevel::fault:
        break;
    }
    return QtCriticalMsg;
}

}  // namespace

// The handler is kept per thread, so a scope must end on the thread that made it, and nested
// scopes in reverse order.
DirectLogScope::DirectLogScope(QtMessageHandler handler) : previous_(std::exchange(directHandler, handler)) {}

DirectLogScope::~DirectLogScope() {
    directHandler = previous_;
}

// Only lines the category lets through count against its budget.
void Logger::log(LogLevel level, const QString& message) const {
    if (!category().isEnabled(messageType(level))) {
        return;
    }
    const LogLineBudget::Admission admission =
        LogLineBudget::program().admit(category().categoryName(), LogLineBudget::Clock::now());
    // Goes through write and not log, so that the note uses up no budget of its own.
    if (admission.suppressedBefore > 0) {
        write(LogLevel::notice, QStringLiteral("suppressed %1 lines").arg(admission.suppressedBefore));
    }
    if (admission.write) {
        write(level, message);
    }
}

void Logger::write(LogLevel level, const QString& message) const {
    if (directHandler != nullptr) {
        const QMessageLogContext context(nullptr, 0, nullptr, category().categoryName());
        directHandler(messageType(level), context, message);
        return;
    }
    switch (level) {
    case LogLevel::debug:
        // Without noquote Qt would put the text in quotation marks.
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
    // Each category function makes its own instance of the template, and so its own static.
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
    return loggerOf<windowingCategory>();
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
    // Unset or non-numeric text reads as 0, so 1 shows the value while 0 or yes hides it.
    return qEnvironmentVariableIntValue("NIMBREL_LOG_PRIVATE") != 0 ? value : QStringLiteral("<private>");
}

}  // namespace AppLogger

}  // namespace nimbrel
