#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <pulse/context.h>
#include <pulse/mainloop-api.h>
#include <pulse/subscribe.h>

namespace nimbrel {

class PulseAudioMainLoop;

// When a lost sound-server connection is tried again: after `first`, then after twice as long at each
// failed try up to `longest`, and after `first` again once a connection was made. A try made when the
// server's socket appears may come before the server listens on it: the tries after it start from
// `afterSocket` (or `first` when shorter).
struct PulseAudioReconnectDelays {
    std::chrono::milliseconds first{500};
    std::chrono::milliseconds longest{30000};
    std::chrono::milliseconds afterSocket{50};
};

// The next try of a lost connection, as a one-shot timer on the connection's loop. Every call is made
// with the loop's lock held.
class PulseAudioReconnectBackoff {
public:
    explicit PulseAudioReconnectBackoff(PulseAudioReconnectDelays delays) : delays_(delays), next_(delays.first) {}

    // Arms the timer on `loop` to call `due` with `userdata` after the current delay, in place of one
    // armed before; the next delay doubles. `due` calls `cancel` first. A timer still armed goes with
    // the loop. Returns the delay armed.
    std::chrono::milliseconds schedule(PulseAudioMainLoop& loop, pa_time_event_cb_t due, void* userdata);
    // Drops the timer armed, if one is.
    void cancel(PulseAudioMainLoop& loop);
    // Whether a try is armed and not yet due: the connection waits for it.
    bool isPending() const { return pending_ != nullptr; }
    // The next try waits `first` again.
    void reset() { next_ = delays_.first; }
    // The server's socket appeared: the next try waits `afterSocket`.
    void restartSoon() { next_ = std::min(delays_.first, delays_.afterSocket); }

private:
    PulseAudioReconnectDelays delays_;
    std::chrono::milliseconds next_;
    pa_time_event* pending_ = nullptr;
};

// Opens a connection named `name` to `server` (absent: the library's choice; never one it starts) on
// `loop`, whose lock the caller holds, with its state and event callbacks. False when it fails at once;
// a connection made is in `context` either way, for closePulseAudioContext.
bool openPulseAudioContext(pa_context*& context, PulseAudioMainLoop& loop, const char* name,
                           const std::optional<std::string>& server, pa_context_notify_cb_t onState,
                           pa_context_subscribe_cb_t onEvent, void* userdata);

// The library's error code for an operation on `context` that did not succeed (`success` is 0), with the
// lock of `loop` held (as in the operation's callback); nothing when it succeeded.
std::optional<std::int32_t> operationFailure(PulseAudioMainLoop& loop, pa_context* context, int success);

// Closes a lost connection on `loop`, with the loop's lock held, so that none of its callbacks runs again; the
// pointer is cleared. Nothing for none.
void closePulseAudioContext(pa_context*& context, PulseAudioMainLoop& loop);

}  // namespace nimbrel
