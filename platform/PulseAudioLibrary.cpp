/*
 * Loads the PulseAudio client library at run time and looks up the functions the program calls, so
 * a computer without it loses sound server support and nothing else. The table is all or nothing:
 * one unresolved function makes the load fail.
 */
#include "platform/PulseAudioLibrary.h"

#include <utility>

#include "platform/AudioOutputLog.h"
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
    // An empty failure text means that every function was found; otherwise the text becomes the
    // caller's error.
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
            qCWarning(audioOutputLog, "sound server client library not usable (%s); no sound server is used",
                      error.c_str());
        }
        return loaded;
    }();
    // The pointer leads into the static, so callers may keep it and need not free it.
    return functions ? &*functions : nullptr;
}

}  // namespace nimbrel
