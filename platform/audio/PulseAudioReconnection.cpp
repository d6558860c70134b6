/*
 * Sets up and tears down sound-server contexts, and times the tries between them with a one-shot
 * timer on the same loop. The loop must have been started before, since the calls go through its
 * library table and interface.
 */
#include "platform/audio/PulseAudioReconnection.h"

#include <algorithm>
#include <utility>

#include "platform/audio/PulseAudioMainLoop.h"

namespace nimbrel {

std::chrono::milliseconds PulseAudioReconnectBackoff::schedule(PulseAudioMainLoop& loop, pa_time_event_cb_t due,
                                                               void* userdata) {
    cancel(loop);
    const std::chrono::milliseconds delay = next_;
    timeval when{};
    const PulseAudioFunctions& pulse = loop.library();
    pulse.gettimeofday(&when);
    // The library counts in microseconds, so a delay of 500 ms is added as 500000.
    pulse.timeval_add(&when, static_cast<pa_usec_t>(std::chrono::microseconds(delay).count()));
    pending_ = loop.api()->time_new(loop.api(), &when, due, userdata);
    // With the default delays the waits are 500, 1000, 2000, 4000, 8000 and 16000 ms, then 30000,
    // since 32000 exceeds the limit.
    next_ = std::min(next_ * 2, delays_.longest);
    return delay;
}

void PulseAudioReconnectBackoff::cancel(PulseAudioMainLoop& loop) {
    // The pointer is cleared as the timer is freed, so a second cancel does nothing.
    if (pending_ != nullptr) loop.api()->time_free(std::exchange(pending_, nullptr));
}

bool openPulseAudioContext(pa_context*& context, PulseAudioMainLoop& loop, const char* name,
                           const std::optional<std::string>& server, pa_context_notify_cb_t onState,
                           pa_context_subscribe_cb_t onEvent, void* userdata) {
    const PulseAudioFunctions& pulse = loop.library();
    context = pulse.context_new(loop.api(), name);
    if (context == nullptr) return false;
    // Both callbacks are set before connecting, so the first state changes are not missed.
    pulse.context_set_state_callback(context, onState, userdata);
    pulse.context_set_subscribe_callback(context, onEvent, userdata);
    return pulse.context_connect(context, server ? server->c_str() : nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
}

std::optional<std::int32_t> operationFailure(PulseAudioMainLoop& loop, pa_context* context, int success) {
    if (success != 0) return std::nullopt;
    return loop.library().context_errno(context);
}

void closePulseAudioContext(pa_context*& context, PulseAudioMainLoop& loop) {
    if (context == nullptr) return;
    const PulseAudioFunctions& pulse = loop.library();
    // Cleared before disconnecting, because the disconnect itself changes the context's state and
    // would call the state callback.
    pulse.context_set_state_callback(context, nullptr, nullptr);
    pulse.context_set_subscribe_callback(context, nullptr, nullptr);
    pulse.context_disconnect(context);
    pulse.context_unref(context);
    context = nullptr;
}

}  // namespace nimbrel
