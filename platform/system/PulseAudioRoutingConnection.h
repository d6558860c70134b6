#pragma once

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
// (`invalidated`). Every call blocks until the server answers or the connection fails; call it from one
// thread at a time, never from the loop's own. Events come on the loop's thread.
class PulseAudioRoutingConnection {
public:
    // `server` as for the sound server's clients: absent for the session's default.
    explicit PulseAudioRoutingConnection(std::optional<std::string> server);
    ~PulseAudioRoutingConnection();
    PulseAudioRoutingConnection(const PulseAudioRoutingConnection&) = delete;
    PulseAudioRoutingConnection& operator=(const PulseAudioRoutingConnection&) = delete;

    // Connects (again) and subscribes to sink and server changes; false when the server cannot be
    // reached. Events of an earlier connection are never delivered after this.
    bool open(SystemControlEventHandler onEvent);
    // Disconnects; no event is delivered afterwards.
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

    // With the loop's lock held: waits for the operation to end; false when the connection went down.
    bool await(pa_operation* operation);
    bool isReady() const;
    void disconnectLocked();

    std::optional<std::string> server_;
    PulseAudioMainLoop loop_;
    pa_context* context_ = nullptr;
    // Under the loop's lock: the handler of the open connection.
    SystemControlEventHandler onEvent_;
};

}  // namespace nimbrel
