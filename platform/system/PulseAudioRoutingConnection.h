#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include "core/system/SoundServerRouting.h"
#include "core/system/SystemControlBackends.h"
#include "platform/audio/PulseAudioConnection.h"

namespace nimbrel {

// The audio outputs' use of the program's one sound-server connection: it lists the server's sinks,
// reads and writes its default sink and reports changes: a sink or the server's default changed, or the
// server came back after it was lost or absent (`changed`), or it was lost (`invalidated`). Opening,
// reading and writing block until the server has answered, the connection failed or `answerDeadline`
// passed (counted once for all the questions of one call); call them from one thread at a time, never
// from the loop's own. `close` may come from any other thread meanwhile: the call waiting then fails at
// once. Events come on the loop's thread.
class PulseAudioRoutingConnection {
public:
    PulseAudioRoutingConnection(std::shared_ptr<PulseAudioConnection> connection,
                                std::chrono::milliseconds answerDeadline);
    ~PulseAudioRoutingConnection();
    PulseAudioRoutingConnection(const PulseAudioRoutingConnection&) = delete;
    PulseAudioRoutingConnection& operator=(const PulseAudioRoutingConnection&) = delete;

    // Follows the connection (again) and reports its events to `onEvent` until `close`. A connection
    // that waits for its next try is tried at once, and a connection being made is waited for. True when
    // the server is connected and subscribed then; when not, the server's return is reported as
    // `changed`. Events of an earlier opening are never delivered after this.
    bool open(SystemControlEventHandler onEvent);
    // No event is delivered afterwards, and a call waiting on the server fails.
    void close();
    // The sinks and the default sink; none when the connection is down or a query fails.
    std::optional<SoundServerSinks> read();
    // Makes the named sink the default; false when the server refuses or the connection is down.
    bool setDefaultSink(const std::string& name);

private:
    struct Reading;
    struct Outcome;

    static void succeeded(pa_context* context, int success, void* done);
    static void serverInfoReceived(pa_context* context, const pa_server_info* info, void* reading);
    static void sinkReceived(pa_context* context, const pa_sink_info* info, int end, void* reading);
    static void deadlinePassed(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* loop);

    // On the loop's thread (or the opening one): keeps the connection's state and hands its events on.
    void heard(const PulseAudioConnectionEvent& event);

    using Deadline = std::chrono::steady_clock::time_point;
    Deadline deadline() const { return std::chrono::steady_clock::now() + answerDeadline_; }
    // With the loop's lock held: waits until a callback signals or the deadline passes; false once it
    // has passed.
    bool waitUntil(Deadline deadline);
    // With the loop's lock held: waits for the operation to end; false when the connection went down,
    // was closed, or the deadline passed first.
    bool await(pa_operation* operation, std::uint64_t connection, Deadline deadline);
    // The connection number questions go to; 0 when none is ready or this use was closed.
    std::uint64_t usable() const;
    PulseAudioMainLoop& loop() const { return connection_->loop(); }
    const PulseAudioFunctions& pulse() const { return loop().library(); }

    std::shared_ptr<PulseAudioConnection> connection_;
    std::chrono::milliseconds answerDeadline_;
    // Written before attaching, read by `heard`.
    SystemControlEventHandler onEvent_;
    std::optional<PulseAudioConnection::Attachment> attachment_;
    // What `heard` learnt: the number of the ready, subscribed connection (0 for none), whether it heard
    // any state yet, and the number of the last connection it heard made or lost.
    std::atomic<std::uint64_t> ready_ = 0;
    std::atomic<bool> known_ = false;
    std::atomic<std::uint64_t> settled_ = 0;
    // Events are handed on once the opening has read the state, and until the close.
    std::atomic<bool> forwarding_ = false;
    std::atomic<bool> closed_ = false;
};

}  // namespace nimbrel
