#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>

// Every function of the sound server's client library that the program calls, by its name without the
// library's "pa_" prefix. A call into the library goes through PulseAudioFunctions, never to the library
// by name, so that the program does not load the library when it starts.
#define NIMBREL_PULSE_AUDIO_FUNCTIONS(FUNCTION) \
    FUNCTION(context_connect)                   \
    FUNCTION(context_disconnect)                \
    FUNCTION(context_errno)                     \
    FUNCTION(context_get_server)                \
    FUNCTION(context_get_server_info)           \
    FUNCTION(context_get_sink_info_by_name)     \
    FUNCTION(context_get_sink_info_list)        \
    FUNCTION(context_get_state)                 \
    FUNCTION(context_new)                       \
    FUNCTION(context_rttime_new)                \
    FUNCTION(context_set_default_sink)          \
    FUNCTION(context_set_sink_mute_by_index)    \
    FUNCTION(context_set_sink_volume_by_index)  \
    FUNCTION(context_set_state_callback)        \
    FUNCTION(context_set_subscribe_callback)    \
    FUNCTION(context_subscribe)                 \
    FUNCTION(context_unref)                     \
    FUNCTION(cvolume_max)                       \
    FUNCTION(cvolume_scale)                     \
    FUNCTION(cvolume_valid)                     \
    FUNCTION(gettimeofday)                      \
    FUNCTION(mainloop_dispatch)                 \
    FUNCTION(mainloop_free)                     \
    FUNCTION(mainloop_get_api)                  \
    FUNCTION(mainloop_new)                      \
    FUNCTION(mainloop_poll)                     \
    FUNCTION(mainloop_prepare)                  \
    FUNCTION(operation_cancel)                  \
    FUNCTION(operation_get_state)               \
    FUNCTION(operation_unref)                   \
    FUNCTION(proplist_gets)                     \
    FUNCTION(rtclock_now)                       \
    FUNCTION(threaded_mainloop_free)            \
    FUNCTION(threaded_mainloop_get_api)         \
    FUNCTION(threaded_mainloop_lock)            \
    FUNCTION(threaded_mainloop_new)             \
    FUNCTION(threaded_mainloop_signal)          \
    FUNCTION(threaded_mainloop_start)           \
    FUNCTION(threaded_mainloop_stop)            \
    FUNCTION(threaded_mainloop_unlock)          \
    FUNCTION(threaded_mainloop_wait)            \
    FUNCTION(timeval_add)

namespace nimbrel {

// The client library's functions, each typed from the library's own declaration: `context_new` is
// pa_context_new. Once resolved the table never changes, so any thread may call through it.
struct PulseAudioFunctions {
#define NIMBREL_PULSE_AUDIO_POINTER(name) decltype(&::pa_##name) name = nullptr;
    NIMBREL_PULSE_AUDIO_FUNCTIONS(NIMBREL_PULSE_AUDIO_POINTER)
#undef NIMBREL_PULSE_AUDIO_POINTER

    // Points each of them at its symbol ("pa_" and its name) through `resolve` (a LibraryFunctionResolver).
    template <typename Resolve>
    void resolveAll(Resolve& resolve) {
#define NIMBREL_PULSE_AUDIO_RESOLVE(name) resolve(name, "pa_" #name);
        NIMBREL_PULSE_AUDIO_FUNCTIONS(NIMBREL_PULSE_AUDIO_RESOLVE)
#undef NIMBREL_PULSE_AUDIO_RESOLVE
    }
};

// Opens the first of `sonames` that loads and resolves every function of the table from it. Nothing when
// none loads or it lacks one of the functions; `error` then says why.
std::optional<PulseAudioFunctions> loadPulseAudioFunctions(std::initializer_list<const char*> sonames,
                                                           std::string& error);

// The sound server's client library, opened at the first call (from any thread; later calls wait for
// it) and kept for the program's life. Null when it or one of its functions is missing, which is logged
// once: the program then takes no sound server.
const PulseAudioFunctions* pulseAudioLibrary();

}  // namespace nimbrel
