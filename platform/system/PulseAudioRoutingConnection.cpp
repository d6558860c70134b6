/*
 * Turns the sound server's asynchronous queries into blocking calls. A call takes the loop's lock,
 * asks its question through the attachment and sleeps in `waitUntil` until a callback signals, the
 * connection changes or the deadline passes. Meanwhile `heard` records in atomics which connection
 * is ready, and those numbers decide whether a waiting call may go on. `open` must come before
 * reads and writes, since without an attachment they fail at once.
 */
#include "platform/system/PulseAudioRoutingConnection.h"

#include <utility>

#include "platform/audio/PulseAudioSinkReading.h"

namespace nimbrel {

namespace {

// What is read of the server is bounded: a sound server lists a handful of sinks.
constexpr std::size_t mostSinks = 128;

}  // namespace

// Lives on the stack of `read` while callbacks fill it through a raw pointer, so no query may
// still be running when `read` returns; `await` sees to that by cancelling.
struct PulseAudioRoutingConnection::Reading {
    PulseAudioMainLoop* loop = nullptr;
    SoundServerSinks sinks;
};

struct PulseAudioRoutingConnection::Outcome {
    PulseAudioMainLoop* loop = nullptr;
    int success = 0;
};

PulseAudioRoutingConnection::PulseAudioRoutingConnection(std::shared_ptr<PulseAudioConnection> connection,
                                                         std::chrono::milliseconds answerDeadline)
    : connection_(std::move(connection)), answerDeadline_(answerDeadline) {}

PulseAudioRoutingConnection::~PulseAudioRoutingConnection() {
    close();
    // Detached here rather than by member destruction, because the atomics `heard` uses are
    // declared later and would be destroyed before the attachment.
    attachment_.reset();
}

bool PulseAudioRoutingConnection::open(SystemControlEventHandler onEvent) {
    // The old attachment goes first: `heard` reads `onEvent_` without a lock, so the handler may
    // be replaced only while nothing is attached.
    attachment_.reset();
    forwarding_ = false;
    closed_ = false;
    ready_ = 0;
    known_ = false;
    settled_ = 0;
    onEvent_ = std::move(onEvent);
    attachment_.emplace(connection_, [this](const PulseAudioConnectionEvent& event) { heard(event); });
    // From here on a change is handed on; one heard before is in the state read below.
    forwarding_ = true;
    const Deadline until = deadline();
    const std::uint64_t attempt = connection_->connectNow();
    PulseAudioMainLoop::Lock lock(loop());
    // Waits for news of this attempt, not an older one: if the attempt is 4 and connection 3 was
    // just lost, `settled_` is 3 and the wait goes on. `known_` is needed as well because
    // `settled_` starts at 0, which says nothing was heard yet.
    while (!(known_ && settled_ >= attempt) && !closed_) {
        if (!waitUntil(until)) break;
    }
    // A false result leaves the attachment and the forwarding in place, which is how a server that
    // comes later still reaches the handler.
    return usable() != 0;
}

void PulseAudioRoutingConnection::close() {
    PulseAudioMainLoop::Lock lock(loop());
    // Set under the loop's lock, so it cannot fall between a waiter's check of the flag and its
    // sleep, where the signal would be missed.
    closed_ = true;
    loop().signal();
}

void PulseAudioRoutingConnection::heard(const PulseAudioConnectionEvent& event) {
    std::optional<SystemControlBackendEvent> handedOn;
    switch (event.kind) {
    case PulseAudioConnectionEvent::Kind::ready:
        // A connection without its subscription settles the attempt but is not usable, so `open`
        // ends with false instead of waiting out the deadline.
        ready_ = event.subscriptionFailure ? 0 : event.connection;
        settled_ = event.connection;
        if (!event.subscriptionFailure) handedOn = SystemControlBackendEvent::changed;
        break;
    case PulseAudioConnectionEvent::Kind::lost:
        ready_ = 0;
        settled_ = event.connection;
        handedOn = SystemControlBackendEvent::invalidated;
        break;
    case PulseAudioConnectionEvent::Kind::serverEvent:
        // Events numbered for another connection than the ready one are dropped.
        if (event.connection == ready_) handedOn = SystemControlBackendEvent::changed;
        break;
    }
    known_ = true;
    if (handedOn && forwarding_ && !closed_) onEvent_(*handedOn);
}

std::uint64_t PulseAudioRoutingConnection::usable() const {
    return closed_ ? 0 : ready_.load();
}

std::optional<SoundServerSinks> PulseAudioRoutingConnection::read() {
    PulseAudioMainLoop::Lock lock(loop());
    // Both questions are tied to this one number. If the server is lost and returns between them,
    // the second fails, so the sinks and the default never come from different connections.
    const std::uint64_t connection = usable();
    if (connection == 0 || !attachment_) return std::nullopt;
    // Shared by both questions: of 5000 ms, a first answer after 4000 ms leaves the list 1000 ms.
    const Deadline until = deadline();
    Reading reading{&loop(), {}};
    const auto serverInfo = [&](pa_context* context) {
        return pulse().context_get_server_info(context, serverInfoReceived, &reading);
    };
    const auto sinkList = [&](pa_context* context) {
        return pulse().context_get_sink_info_list(context, sinkReceived, &reading);
    };
    if (!await(attachment_->ask(connection, serverInfo), connection, until) ||
        !await(attachment_->ask(connection, sinkList), connection, until)) {
        return std::nullopt;
    }
    return std::move(reading.sinks);
}

bool PulseAudioRoutingConnection::setDefaultSink(const std::string& name) {
    PulseAudioMainLoop::Lock lock(loop());
    const std::uint64_t connection = usable();
    if (connection == 0 || !attachment_) return false;
    Outcome written{&loop()};
    const auto write = [&](pa_context* context) {
        return pulse().context_set_default_sink(context, name.c_str(), succeeded, &written);
    };
    // A finished operation only means the server answered; `success` tells whether it accepted,
    // and stays 0 if no callback came.
    return await(attachment_->ask(connection, write), connection, deadline()) && written.success != 0;
}

// True means only that the wait ended, perhaps by the timer itself, so callers check their
// condition again and call once more. Each call arms a timer for what is left: with 5 s in all and
// a wake after 2 s, the next runs 3 s.
bool PulseAudioRoutingConnection::waitUntil(Deadline deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // A timer on the loop wakes the wait when nothing else does.
    timeval when{};
    // The loop's timers take wall-clock time, so the remainder of the steady-clock deadline is
    // added to the present time.
    pulse().gettimeofday(&when);
    pulse().timeval_add(&when, static_cast<pa_usec_t>(left.count()));
    pa_mainloop_api* const api = loop().api();
    pa_time_event* const timer = api->time_new(api, &when, deadlinePassed, &loop());
    // Without a timer the wait might never end, so this counts as a passed deadline.
    if (timer == nullptr) return false;
    loop().wait();
    api->time_free(timer);
    return true;
}

bool PulseAudioRoutingConnection::await(pa_operation* operation, std::uint64_t connection, Deadline deadline) {
    if (operation == nullptr) return false;
    while (pulse().operation_get_state(operation) == PA_OPERATION_RUNNING && usable() == connection) {
        if (!waitUntil(deadline)) break;
    }
    // Read again after the loop, so an operation that finished just as the deadline passed still
    // counts as done.
    const pa_operation_state_t state = pulse().operation_get_state(operation);
    // A lost connection has cancelled it already; the attachment releases it.
    if (state == PA_OPERATION_RUNNING) pulse().operation_cancel(operation);
    return state == PA_OPERATION_DONE;
}

void PulseAudioRoutingConnection::succeeded(pa_context*, int success, void* outcome) {
    auto* into = static_cast<Outcome*>(outcome);
    into->success = success;
    into->loop->signal();
}

void PulseAudioRoutingConnection::serverInfoReceived(pa_context*, const pa_server_info* info, void* reading) {
    auto* into = static_cast<Reading*>(reading);
    if (info != nullptr) into->sinks.defaultSink = boundedServerText(info->default_sink_name);
    into->loop->signal();
}

void PulseAudioRoutingConnection::deadlinePassed(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* loop) {
    static_cast<PulseAudioMainLoop*>(loop)->signal();
}

void PulseAudioRoutingConnection::sinkReceived(pa_context*, const pa_sink_info* info, int end, void* reading) {
    auto* into = static_cast<Reading*>(reading);
    const PulseAudioFunctions& pulse = into->loop->library();
    // Called once for each sink with `end` at 0, then once more with it set. Of 130 sinks the
    // first 128 are kept; the rest are skipped, but the list still runs to its end.
    if (end == 0 && info != nullptr && into->sinks.sinks.size() < mostSinks) {
        into->sinks.sinks.push_back(soundServerSinkOf(pulse, *info));
    }
    // Only the end wakes the waiting call; a wake per sink would merely have it check and sleep
    // again.
    if (end != 0) into->loop->signal();
}

}  // namespace nimbrel
