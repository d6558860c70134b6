/*
 * Holds the steps for regaining a lost PulseAudio connection: a timer whose delay grows with each
 * use, and the opening and closing of the context an attempt runs on. All of it works through the
 * main loop's API, so the timer and the context callbacks arrive from that loop.
 */
#include "platform/PulseAudioReconnection.h"

#include <algorithm>

#include <pulse/timeval.h>

#include "platform/PulseAudioMainLoop.h"

namespace nimbrel {

std::chrono::milliseconds PulseAudioReconnectBackoff::schedule(PulseAudioMainLoop& loop, pa_time_event_cb_t due,
                                                               void* userdata) {
    const std::chrono::milliseconds delay = next_;
    timeval when{};
    pa_gettimeofday(&when);
    pa_timeval_add(&when, static_cast<pa_usec_t>(std::chrono::microseconds(delay).count()));
    loop.api()->time_new(loop.api(), &when, due, userdata);
    // Doubles the next delay up to the longest: from 1 s with a longest of 5 s, the delays run 1,
    // 2, 4, 5, 5.
    next_ = std::min(next_ * 2, delays_.longest);
    return delay;
}

bool openPulseAudioContext(pa_context*& context, PulseAudioMainLoop& loop, const char* name,
                           const std::optional<std::string>& server, pa_context_notify_cb_t onState,
                           pa_context_subscribe_cb_t onEvent, void* userdata) {
    context = pa_context_new(loop.api(), name);
    if (context == nullptr) return false;
    pa_context_set_state_callback(context, onState, userdata);
    pa_context_set_subscribe_callback(context, onEvent, userdata);
    // When connecting fails at once, the context stays set and still has to be released with
    // closePulseAudioContext.
    return pa_context_connect(context, server ? server->c_str() : nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
}

void closePulseAudioContext(pa_context*& context) {
    if (context == nullptr) return;
    // The callbacks go first because disconnecting changes the context's state, which would
    // otherwise call back with userdata.
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_set_subscribe_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    context = nullptr;
}

}  // namespace nimbrel
