#pragma once

#include <QLoggingCategory>
#include <QString>

namespace nimbrel {

// How important a log line is. `notice` is the default level for lines that are neither chatter nor
// failures. On Qt: debug and info go to debug and info messages, notice to info, error to warning and
// fault to critical.
enum class LogLevel { debug, info, notice, error, fault };

// One category of the program's log. Messages are fixed texts with values filled in; values that may
// identify the user go through AppLogger::privateValue. Each category writes at most 50 lines a second
// (LogLineBudget): the lines beyond are dropped, and its next line after that second is preceded by
// "suppressed N lines".
class Logger {
public:
    using CategoryFunction = const QLoggingCategory& (*)();
    explicit Logger(CategoryFunction categoryFunction) : category_(categoryFunction) {}

    const QLoggingCategory& category() const { return category_(); }
    void log(LogLevel level, const QString& message) const;

    void debug(const QString& message) const { log(LogLevel::debug, message); }
    void info(const QString& message) const { log(LogLevel::info, message); }
    void notice(const QString& message) const { log(LogLevel::notice, message); }
    void error(const QString& message) const { log(LogLevel::error, message); }
    void fault(const QString& message) const { log(LogLevel::fault, message); }

private:
    void write(LogLevel level, const QString& message) const;

    CategoryFunction category_;
};

// Qt writes a line logged from inside its message handler, on the handler's thread, straight to standard
// error: past every handler, without its message pattern (no time stamp, no category). Work done inside a
// handler (the display watch's end of the program) holds a scope of these for the while: the program's
// lines logged on that thread meanwhile go to `handler` directly, as Qt would hand them to it. Scopes
// nest; each puts back the one it found.
class DirectLogScope {
public:
    explicit DirectLogScope(QtMessageHandler handler);
    ~DirectLogScope();
    DirectLogScope(const DirectLogScope&) = delete;
    DirectLogScope& operator=(const DirectLogScope&) = delete;

private:
    QtMessageHandler previous_;
};

// The program's loggers, one per category, named "com.nimbrel.app.<category>": every line of the
// program's log, from the platform layer as from the application, goes through one of them and so
// through its budget. Each is created on first use, once per process, from any thread.
namespace AppLogger {

const Logger& app();
const Logger& hud();
const Logger& windowing();
const Logger& sources();
const Logger& services();
const Logger& persistence();

// A value marked private: written as "<private>" unless the environment variable
// NIMBREL_LOG_PRIVATE is set to a non-zero number, for debugging on one's own machine.
QString privateValue(const QString& value);

}  // namespace AppLogger

}  // namespace nimbrel
