/*
 * Keeps one PulseAudio context open on a threaded loop and passes its news to the attached
 * listeners. The first attachment or connectNow() runs startOnce(), and open() numbers and makes
 * each connection. stateChanged() and subscribed() bring it to ready, while a failure ends in
 * lost(), whose back-off timer leads to open() again. The loop's lock guards the context and its
 * numbers; usersMutex_ guards the phase, the last event and the listeners.
 */
#include "platform/audio/PulseAudioConnection.h"

#include <algorithm>

#include "platform/AppLogger.h"
#include "platform/audio/PulseAudioServerSockets.h"

namespace nimbrel {

namespace {

PulseAudioConnection* connectionOf(void* userdata) {
    return static_cast<PulseAudioConnection*>(userdata);
}

}  // namespace

PulseAudioConnection::Attachment::Attachment(std::shared_ptr<PulseAudioConnection> connection, Listener listener)
    : connection_(std::move(connection)) {
    // Starting comes first, so when the loop cannot start, the phase is already absent and add()
    // tells the listener at once.
    connection_->startOnce();
    id_ = connection_->add(std::move(listener));
}

PulseAudioConnection::Attachment::~Attachment() {
    // remove() lets go of usersMutex_ before the loop's lock is taken. Holding both in this order
    // could deadlock with the callbacks, which take the loop's lock first.
    connection_->remove(id_);
    PulseAudioMainLoop::Lock lock(connection_->loop_);
    for (pa_operation* operation : operations_) {
        const PulseAudioFunctions& pulse = connection_->loop_.library();
        if (pulse.operation_get_state(operation) == PA_OPERATION_RUNNING) pulse.operation_cancel(operation);
        pulse.operation_unref(operation);
    }
}

pa_operation* PulseAudioConnection::Attachment::ask(std::uint64_t connection,
                                                    const std::function<pa_operation*(pa_context*)>& ask) {
    // 0 needs its own test: readyConnection_ is also 0 while nothing is ready, so the comparison
    // alone would let it through.
    if (connection == 0 || connection != connection_->readyConnection_ || connection_->context_ == nullptr) {
        return nullptr;
    }
    const PulseAudioFunctions& pulse = connection_->loop_.library();
    // Ended operations are dropped at each new request, so the list does not grow with every one
    // ever asked.
    std::erase_if(operations_, [&](pa_operation* operation) {
        if (pulse.operation_get_state(operation) == PA_OPERATION_RUNNING) return false;
        pulse.operation_unref(operation);
        return true;
    });
    pa_operation* const operation = ask(connection_->context_);
    if (operation != nullptr) operations_.push_back(operation);
    return operation;
}

PulseAudioConnection::PulseAudioConnection(std::optional<std::string> server, PulseAudioReconnectDelays delays)
    : server_(std::move(server)), backoff_(delays) {}

PulseAudioConnection::~PulseAudioConnection() {
    // With the loop's thread gone no callback runs, so the connection is closed without the lock.
    loop_.stop();
    if (context_ != nullptr) closePulseAudioContext(context_, loop_);
}

void PulseAudioConnection::startOnce() {
    std::call_once(started_, [this] {
        if (!loop_.start()) {
            AppLogger::sources().error(
                QStringLiteral("sound server main loop could not start; no sound server is used"));
            // No loop thread exists here, so no lock is needed. The once flag is spent, so the
            // start is not tried again and later users hear this same loss.
            publish(Phase::absent, PulseAudioConnectionEvent::lost(0));
            return;
        }
        // The loop's thread already runs; the lock holds back its callbacks until the watches and
        // the first context are set up.
        PulseAudioMainLoop::Lock lock(loop_);
        sockets_.start(loop_, socketAppeared, this);
        for (const auto& socket : pulseAudioServerSockets(server_, processSoundServerEnvironment))
            sockets_.watch(socket);
        open();
    });
}

std::uint64_t PulseAudioConnection::connectNow() {
    startOnce();
    PulseAudioMainLoop::Lock lock(loop_);
    openWhenWaiting();
    return opened_;
}

// A pending back-off is the sign that no connection is ready or being made. It is cancelled before
// open(), because open() can fail at once and schedule the next try, which a later cancel would
// remove.
void PulseAudioConnection::openWhenWaiting() {
    if (!backoff_.isPending()) return;
    backoff_.cancel(loop_);
    open();
}

void PulseAudioConnection::open() {
    closePulseAudioContext(context_, loop_);
    // The number rises before the attempt, so a failure at once is reported under the new number:
    // after connection 3 is lost, a failed retry publishes lost(4).
    ++opened_;
    lostReported_ = false;
    if (!openPulseAudioContext(context_, loop_, "Nimbrel", server_, stateChanged, eventReceived, this)) lost();
}

void PulseAudioConnection::lost() {
    // One connection can fail by several paths, such as a state callback and then open() itself;
    // only the first schedules a retry and tells the users.
    if (std::exchange(lostReported_, true)) return;
    ready_ = false;
    readyConnection_ = 0;
    const std::chrono::milliseconds delay = backoff_.schedule(loop_, reconnectDue, this);
    // The flag stays set through failed retries until subscribed() clears it, so a long outage
    // gives one log line.
    if (!std::exchange(outageLogged_, true)) {
        AppLogger::sources().info(QStringLiteral("sound server not reachable; trying again in %1 ms")
                                      .arg(static_cast<qint64>(delay.count())));
    }
    publish(Phase::absent, PulseAudioConnectionEvent::lost(opened_));
    loop_.signal();
}

void PulseAudioConnection::stateChanged(pa_context* context, void* userdata) {
    PulseAudioConnection* const connection = connectionOf(userdata);
    const PulseAudioFunctions& pulse = connection->loop_.library();
    switch (pulse.context_get_state(context)) {
    // A ready context is not announced yet: users hear of it from subscribed(), once the server
    // has answered the subscription.
    case PA_CONTEXT_READY: {
        const auto events =
            static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
        connection->loop_.release(pulse.context_subscribe(context, events, subscribed, userdata));
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        connection->lost();
        break;
    default:
        break;
    }
    // A user waiting on the server hears that the connection moved on.
    connection->loop_.signal();
}

void PulseAudioConnection::subscribed(pa_context* context, int success, void* userdata) {
    PulseAudioConnection* const connection = connectionOf(userdata);
    // Ignores an answer for a replaced context or for a connection already reported lost, which
    // would otherwise be marked ready again.
    if (context != connection->context_ || connection->lostReported_) return;
    const std::optional<std::int32_t> failure = operationFailure(connection->loop_, context, success);
    if (failure)
        AppLogger::sources().error(QStringLiteral("sound server change subscription failed: %1").arg(*failure));
    if (std::exchange(connection->outageLogged_, false))
        AppLogger::sources().info(QStringLiteral("sound server connection restored"));
    // The server is watched where it was found too (set by the client configuration or the display).
    const char* const server = connection->loop_.library().context_get_server(context);
    if (const auto socket = server != nullptr ? pulseAudioSocketOf(server) : std::nullopt)
        connection->sockets_.watch(*socket);
    // The delays start over only here, so a server that drops connections before answering does
    // not reset them.
    connection->backoff_.reset();
    connection->readyConnection_ = connection->opened_;
    connection->ready_ = true;
    connection->publish(Phase::ready, PulseAudioConnectionEvent::ready(connection->opened_, failure));
    connection->loop_.signal();
}

void PulseAudioConnection::eventReceived(pa_context*, pa_subscription_event_type_t type, std::uint32_t index,
                                         void* userdata) {
    PulseAudioConnection* const connection = connectionOf(userdata);
    // Events before the ready report are dropped, since users do not know this connection's number
    // yet.
    if (connection->readyConnection_ == 0) return;
    const auto event = PulseAudioConnectionEvent::serverEvent(connection->readyConnection_, type, index);
    // This does not go through publish(), which would store the event as last_, the state a new
    // user hears first.
    const std::lock_guard users(connection->usersMutex_);
    for (const auto& [id, listener] : connection->listeners_)
        listener(event);
}

void PulseAudioConnection::reconnectDue(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
    PulseAudioConnection* const connection = connectionOf(userdata);
    connection->backoff_.cancel(connection->loop_);
    connection->open();
}

void PulseAudioConnection::socketAppeared(void* userdata) {
    PulseAudioConnection* const connection = connectionOf(userdata);
    // A try made as the server starts may come before it listens: the next one follows soon.
    connection->backoff_.restartSoon();
    connection->openWhenWaiting();
}

void PulseAudioConnection::publish(Phase phase, const PulseAudioConnectionEvent& event) {
    // State and calls share one lock with add(), so a user attaching meanwhile hears this event
    // exactly once, either here or as last_.
    const std::lock_guard users(usersMutex_);
    phase_ = phase;
    last_ = event;
    for (const auto& [id, listener] : listeners_)
        listener(event);
}

std::uint64_t PulseAudioConnection::add(Listener listener) {
    const std::lock_guard users(usersMutex_);
    // While connecting there is nothing to tell; the first publish() will reach the new listener.
    if (phase_ != Phase::connecting) listener(last_);
    listeners_.emplace_back(++nextId_, std::move(listener));
    return nextId_;
}

void PulseAudioConnection::remove(std::uint64_t id) {
    // Waits for a listener call under way, so none runs after the return. A listener calling this
    // itself would block on the mutex its caller holds.
    const std::lock_guard users(usersMutex_);
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace nimbrel
