#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include "core/system/SoundServerRouting.h"
#include "core/system/SystemControlBackends.h"
#include "platform/PulseAudioMainLoop.h"

namespace nimbrel {

// A connection to the sound server that lists its sinks, reads and writes its default sink and reports
// changes: a sink or the server's default changed (`changed`), or the connection was lost
// (`invalidated`). Opening, reading and writing block until the server has answered, the connection
// failed or `answerDeadline` passed (counted once for all the questions of one call); call them from one
// thread at a time, never from the loop's own. `close` may come from any other thread meanwhile: the
// call waiting then fails at once. Events come on the loop's thread.
class PulseAudioRoutingConnection {
public:
    // `server` as for the sound server's clients: absent for the session's default.
    PulseAudioRoutingConnection(std::optional<std::string> server, std::chrono::milliseconds answerDeadline);
    ~PulseAudioRoutingConnection();
    PulseAudioRoutingConnection(const PulseAudioRoutingConnection&) = delete;
    PulseAudioRoutingConnection& operator=(const PulseAudioRoutingConnection&) = delete;

    // Connects (again) and subscribes to sink and server changes; false when the server cannot be
    // reached. Events of an earlier connection are never delivered after this.
    bool open(SystemControlEventHandler onEvent);
    // Disconnects; no event is delivered afterwards, and a call waiting on the server fails.
    void close();
    // The sinks and the default sink; none when the connection is down or a query fails.
    std::optional<SoundServerSinks> read();
    // Makes the named sink the default; false when the server refuses or the connection is down.
    bool setDefaultSink(const std::string& name);

private:
    struct Reading;
    struct Outcome;

    static void stateChanged(pa_context* context, void* self);
    static void eventReceived(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void* self);
    static void succeeded(pa_context* context, int success, void* done);
    static void serverInfoReceived(pa_context* context, const pa_server_info* info, void* reading);
    static void sinkReceived(pa_context* context, const pa_sink_info* info, int end, void* reading);
    static void deadlinePassed(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* loop);

    using Deadline = std::chrono::steady_clock::time_point;
    Deadline deadline() const { return std::chrono::steady_clock::now() + answerDeadline_; }
    // With the loop's lock held and a connection: waits until a callback signals or the deadline
    // passes; false once it has passed.
    bool waitUntil(Deadline deadline);
    // With the loop's lock held: waits for the operation to end; false when the connection went down,
    // was closed, or the deadline passed first.
    bool await(pa_operation* operation, Deadline deadline);
    bool isReady() const;
    void disconnectLocked();
    const PulseAudioFunctions& pulse() const { return loop_.library(); }

    std::optional<std::string> server_;
    std::chrono::milliseconds answerDeadline_;
    PulseAudioMainLoop loop_;
    pa_context* context_ = nullptr;
    // Under the loop's lock: the handler of the open connection.
    SystemControlEventHandler onEvent_;
};

}  // namespace nimbrel
