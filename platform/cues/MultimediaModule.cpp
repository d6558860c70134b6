#include "platform/cues/MultimediaModule.h"

#include <atomic>

#include <QCoreApplication>

#include "platform/AppLogger.h"
#include "platform/ModuleFactory.h"

namespace nimbrel {

namespace {

std::string& preferredPath() {
    static std::string path;
    return path;
}

// The message handler in place before the module's messages were routed; null until they are.
std::atomic<QtMessageHandler> handlerBeforeMultimedia = nullptr;

LogLevel multimediaLogLevel(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return LogLevel::debug;
    case QtInfoMsg:
        return LogLevel::info;
    case QtWarningMsg:
        return LogLevel::error;
    case QtCriticalMsg:
    case QtFatalMsg:
        break;
    }
    return LogLevel::fault;
}

// Runs on whichever thread logs (Qt Multimedia's sound-server thread among them). A line logged inside a
// message handler would bypass every handler, so a routed one is logged afterwards on the main thread.
void routeMultimediaMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QLatin1StringView category(context.category != nullptr ? context.category : "default");
    QCoreApplication* const application = QCoreApplication::instance();
    if (category.startsWith(QLatin1StringView("qt.multimedia")) && type != QtFatalMsg && application != nullptr) {
        QMetaObject::invokeMethod(
            application,
            [level = multimediaLogLevel(type), line = QStringLiteral("Qt Multimedia: %1").arg(message)] {
                AppLogger::services().log(level, line);
            },
            Qt::QueuedConnection);
        return;
    }
    // Qt Multimedia's reports of its own sound-server connection, in no category: the program's own
    // connection reports the server's absence and return.
    if (category == QLatin1StringView("default") && message.startsWith(QLatin1StringView("PulseAudioService: "))) {
        return;
    }
    if (const QtMessageHandler previous = handlerBeforeMultimedia.load()) previous(type, context, message);
}

// From the module's first opening on, what Qt Multimedia writes goes through the program's log.
void routeMultimediaMessages() {
    static const bool routed = [] {
        handlerBeforeMultimedia = qInstallMessageHandler(routeMultimediaMessage);
        return true;
    }();
    static_cast<void>(routed);
}

}  // namespace

MultimediaPlayers* MultimediaModule::open(const std::string& path, std::string& error) {
    auto* const factory =
        reinterpret_cast<MultimediaPlayersFactory*>(ModuleFactory::open(path, multimediaPlayersFactoryName, error));
    if (factory == nullptr) return nullptr;
    routeMultimediaMessages();
    return factory();
}

MultimediaPlayers* MultimediaModule::players() {
    static MultimediaPlayers* const opened = [] {
        std::string errors;
        auto* const factory = reinterpret_cast<MultimediaPlayersFactory*>(
            ModuleFactory::find(preferredPath(), fileName, multimediaPlayersFactoryName, errors));
        if (factory == nullptr) {
            AppLogger::services().error(
                QStringLiteral("multimedia module not usable (%1); cues are silent and videos still")
                    .arg(QString::fromStdString(errors)));
            return static_cast<MultimediaPlayers*>(nullptr);
        }
        routeMultimediaMessages();
        return factory();
    }();
    return opened;
}

void MultimediaModule::preferPath(std::string path) {
    preferredPath() = std::move(path);
}

}  // namespace nimbrel
