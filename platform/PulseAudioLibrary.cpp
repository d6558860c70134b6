#include "platform/PulseAudioLibrary.h"

#include <type_traits>

#include "platform/AudioOutputLog.h"
#include "platform/LoadedLibrary.h"

namespace nimbrel {

std::optional<PulseAudioFunctions> loadPulseAudioFunctions(std::initializer_list<const char*> sonames,
                                                           std::string& error) {
    const std::optional<LoadedLibrary> library = LoadedLibrary::open(sonames, error);
    if (!library) return std::nullopt;
    PulseAudioFunctions functions;
    std::string missing;
#define NIMBREL_RESOLVE_PULSE_AUDIO(name)                                                            \
    functions.name = library->resolve<std::remove_pointer_t<decltype(functions.name)>>("pa_" #name); \
    if (functions.name == nullptr) missing += (missing.empty() ? "" : ", ") + std::string("pa_" #name);
    NIMBREL_PULSE_AUDIO_FUNCTIONS(NIMBREL_RESOLVE_PULSE_AUDIO)
#undef NIMBREL_RESOLVE_PULSE_AUDIO
    if (!missing.empty()) {
        error = library->soname() + " lacks " + missing;
        return std::nullopt;
    }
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
    return functions ? &*functions : nullptr;
}

}  // namespace nimbrel
