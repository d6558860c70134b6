/*
 * Finds and opens the multimedia module, a shared library whose factory function supplies the
 * players. The first request tries the candidate paths in order and keeps the outcome, success or
 * failure, for the rest of the run. A preferred path must therefore be set before that first
 * request.
 */
#include "platform/MultimediaModule.h"

#include <optional>
#include <vector>

#include <QCoreApplication>

#include "platform/AppLogger.h"
#include "platform/LoadedLibrary.h"

namespace nimbrel {

namespace {

std::string& preferredPath() {
    static std::string path;
    return path;
}

}  // namespace

MultimediaPlayers* MultimediaModule::open(const std::string& path, std::string& error) {
    const std::optional<LoadedLibrary> library = LoadedLibrary::open({path.c_str()}, error);
    if (!library) return nullptr;
    auto* const factory = library->resolve<MultimediaPlayersFactory>(multimediaPlayersFactoryName);
    if (factory == nullptr) {
        error = path + " has no " + multimediaPlayersFactoryName;
        return nullptr;
    }
    return factory();
}

MultimediaPlayers* MultimediaModule::players() {
    static MultimediaPlayers* const opened = [] {
        // The order is the precedence: the preferred path if set, the program's own folder, then
        // the installed one. The first that yields players ends the search.
        std::vector<std::string> paths;
        if (!preferredPath().empty()) paths.push_back(preferredPath());
        paths.push_back(QCoreApplication::applicationDirPath().toStdString() + "/" + fileName);
        paths.push_back(std::string(NIMBREL_INSTALLED_MODULE_DIR) + "/" + fileName);
        std::string errors;
        for (const std::string& path : paths) {
            std::string error;
            if (MultimediaPlayers* const players = open(path, error)) return players;
            // Gathers the reason for each failed path, joined as "first; second", for the one log
            // entry below.
            errors += (errors.empty() ? "" : "; ") + error;
        }
        AppLogger::services().error(
            QStringLiteral("multimedia module not usable (%1); cues are silent and videos still")
                .arg(QString::fromStdString(errors)));
        return static_cast<MultimediaPlayers*>(nullptr);
    }();
    return opened;
}

void MultimediaModule::preferPath(std::string path) {
    // Has no effect once players() has run, since the list of paths is not built again.
    preferredPath() = std::move(path);
}

}  // namespace nimbrel
