/*
 * Opens the sound server's client library at run time and fills a table of its function pointers,
 * all or nothing. One copy of the table serves the whole process and is handed out by pointer.
 */
#include "platform/audio/PulseAudioLibrary.h"

#include <utility>

#include "platform/AppLogger.h"
#include "platform/LibraryFunctionResolver.h"
#include "platform/LoadedLibrary.h"

namespace nimbrel {

std::optional<PulseAudioFunctions> loadPulseAudioFunctions(std::initializer_list<const char*> sonames,
                                                           std::string& error) {
    std::optional<LoadedLibrary> library = LoadedLibrary::open(sonames, error);
    if (!library) return std::nullopt;
    LibraryFunctionResolver resolve({std::move(*library)});
    PulseAudioFunctions functions;
    functions.resolveAll(resolve);
    // An empty failure text counts as success, so a successful load also leaves the caller's error
    // empty.
    error = resolve.failure();
    if (!error.empty()) return std::nullopt;
    return functions;
}

const PulseAudioFunctions* pulseAudioLibrary() {
    // A static's initialisation runs once, and a second thread waits for the first to finish it.
    static const std::optional<PulseAudioFunctions> functions = [] {
        std::string error;
        auto loaded = loadPulseAudioFunctions({"libpulse.so.0"}, error);
        if (!loaded) {
            AppLogger::sources().error(
                QStringLiteral("sound server client library not usable (%1); no sound server is used")
                    .arg(QString::fromStdString(error)));
        }
        return loaded;
    }();
    // A failed load is kept as an empty optional, so later calls return null without trying or
    // logging again.
    return functions ? &*functions : nullptr;
}

}  // namespace nimbrel
