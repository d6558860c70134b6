/*
 * Follows the sound server's default sink and reports its name, volume and mute state to the
 * change handler. Once a connection is ready, the session subscribes to events, asks the server
 * for its default sink, then reads that sink by name; later events repeat the parts they affect.
 * Library callbacks copy their data on the loop's thread and relay it to the main executor, where
 * the state is changed. A lost connection clears that state and schedules another attempt.
 */
#include "platform/PulseAudioOutputSession.h"

#include <utility>

#include "platform/AppLogger.h"
#include "platform/PulseAudioVolume.h"

namespace nimbrel {

namespace {

// The userdata is the session that registered the callback. It stays valid because the destructor
// stops the loop's thread before anything is torn down.
PulseAudioOutputSession* sessionOf(void* userdata) {
    return static_cast<PulseAudioOutputSession*>(userdata);
}

}  // namespace

PulseAudioOutputSession::PulseAudioOutputSession(std::shared_ptr<Executor> mainExecutor,
                                                 std::optional<std::string> server, ReconnectDelays delays,
                                                 AudioOutputClient::ChangeHandler onChange)
    : mainExecutor_(std::move(mainExecutor)),
      server_(std::move(server)),
      onChange_(std::move(onChange)),
      backoff_(delays) {}

PulseAudioOutputSession::~PulseAudioOutputSession() {
    // With the loop's thread gone no callback runs, so the connection is closed without the lock.
    loop_.stop();
    if (context_ != nullptr) {
        pulse().context_disconnect(context_);
        pulse().context_unref(context_);
    }
}

void PulseAudioOutputSession::begin() {
    relayTarget_ = lifetime_.weak();
    if (!loop_.start()) {
        AppLogger::sources().error(
            QStringLiteral("sound server main loop could not start; no audio output is followed"));
        // The handler still gets its initial report, though no connection will be attempted.
        report(AudioOutputState::noOutputDevice());
        return;
    }
    connect();
}

template <typename Work>
void PulseAudioOutputSession::relay(Work work) {
    // The connection number is copied now and compared when the work runs. An answer posted under
    // connection 3 is dropped if connectionLost has raised the number to 4 by then.
    mainExecutor_->post([self = relayTarget_, connection = connection_, work = std::move(work)] {
        PulseAudioOutputSession* const session = self.get();
        if (session && session->connection_ == connection) {
            work(*session);
        }
    });
}

void PulseAudioOutputSession::contextStateChanged(pa_context* context, void* userdata) {
    switch (sessionOf(userdata)->pulse().context_get_state(context)) {
    case PA_CONTEXT_READY:
        sessionOf(userdata)->relay([](PulseAudioOutputSession& session) { session.connectionReady(); });
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        sessionOf(userdata)->relay([](PulseAudioOutputSession& session) { session.connectionLost(); });
        break;
    default:
        break;
    }
}

void PulseAudioOutputSession::subscribed(pa_context* context, int success, void* userdata) {
    PulseAudioOutputSession* const session = sessionOf(userdata);
    const std::optional<std::int32_t> failure = operationFailure(session->loop_, context, success);
    session->relay([failure](PulseAudioOutputSession& answered) {
        // Success clears the value and a refusal stores the code. The session goes on either way,
        // as the first sink reading does not depend on the subscription.
        answered.subscriptionFailure_ = failure;
        if (failure) {
            AppLogger::sources().error(QStringLiteral("sound server change subscription failed: %1").arg(*failure));
        }
    });
}

void PulseAudioOutputSession::serverEventReceived(pa_context*, pa_subscription_event_type_t type, std::uint32_t index,
                                                  void* userdata) {
    sessionOf(userdata)->relay([type, index](PulseAudioOutputSession& session) { session.serverEvent(type, index); });
}

void PulseAudioOutputSession::serverInfoReceived(pa_context*, const pa_server_info* info, void* userdata) {
    // No answer counts as no default output.
    std::string defaultSink = info != nullptr && info->default_sink_name != nullptr ? info->default_sink_name : "";
    sessionOf(userdata)->relay(
        [defaultSink = std::move(defaultSink)](PulseAudioOutputSession& session) { session.serverInfo(defaultSink); });
}

void PulseAudioOutputSession::sinkInfoReceived(pa_context*, const pa_sink_info* info, int end, void* userdata) {
    // The library calls once with the sink and then once more with a positive end; a negative end
    // means that the query failed, for example because no sink has that name.
    if (end != 0) {
        sessionOf(userdata)->relay(
            [missing = end < 0](PulseAudioOutputSession& session) { session.sinkQueryEnded(missing); });
        return;
    }
    if (info == nullptr) {
        return;
    }
    SinkReading reading{
        .index = info->index,
        .name = info->name != nullptr ? info->name : "",
        .description = info->description != nullptr ? info->description : "",
        .volume = info->volume,
        .muted = info->mute != 0,
    };
    sessionOf(userdata)->relay(
        [reading = std::move(reading)](PulseAudioOutputSession& session) { session.sinkInfo(reading); });
}

void PulseAudioOutputSession::reconnectDue(pa_mainloop_api* api, pa_time_event* event, const struct timeval*,
                                           void* userdata) {
    // The timer fires once, so its event is freed here, and connecting itself is left to the main
    // executor.
    api->time_free(event);
    sessionOf(userdata)->relay([](PulseAudioOutputSession& session) { session.connect(); });
}

void PulseAudioOutputSession::connect() {
    bool failed = false;
    {
        PulseAudioMainLoop::Lock lock(loop_);
        // Raised before the context opens, so the new context's callbacks carry the new number and
        // work still queued from before is dropped.
        ++connection_;
        failed =
            !openPulseAudioContext(context_, loop_, "Nimbrel", server_, contextStateChanged, serverEventReceived, this);
    }
    if (failed) {
        connectionLost();
    }
}

void PulseAudioOutputSession::connectionReady() {
    if (outageLogged_) {
        AppLogger::sources().info(QStringLiteral("sound server connection restored"));
        outageLogged_ = false;
    }
    // The next outage starts again from the shortest delay.
    backoff_.reset();
    {
        PulseAudioMainLoop::Lock lock(loop_);
        const auto events =
            static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
        loop_.release(pulse().context_subscribe(context_, events, subscribed, this));
    }
    // The subscription tells of changes only, so the present default has to be asked for.
    requestServerInfo();
}

// Closes the connection, drops the work its callbacks posted, and tries again after the current delay.
void PulseAudioOutputSession::connectionLost() {
    // Repeated failures in one outage stay silent until connectionReady clears the flag.
    if (!outageLogged_) {
        AppLogger::sources().info(QStringLiteral("sound server not reachable; trying again in %1 ms")
                                      .arg(static_cast<qint64>(backoff_.nextDelay().count())));
        outageLogged_ = true;
    }
    {
        PulseAudioMainLoop::Lock lock(loop_);
        dropConnection();
        backoff_.schedule(loop_, reconnectDue, this);
    }
    subscriptionFailure_.reset();
    // Answers of the dropped connection never arrive here. A query still marked as under way would
    // wait for one forever and hold back the requests of the next connection.
    serverQuery_ = {};
    sinkQuery_ = {};
    defaultSink_.clear();
    forgetSink();
    report(AudioOutputState::noOutputDevice());
}

// With the loop's lock held.
void PulseAudioOutputSession::dropConnection() {
    ++connection_;
    closePulseAudioContext(context_, loop_);
}

void PulseAudioOutputSession::requestServerInfo() {
    // True when no query is under way. Otherwise the request is remembered, and serverInfo sends
    // it when the current answer arrives.
    if (serverQuery_.request()) {
        PulseAudioMainLoop::Lock lock(loop_);
        loop_.release(pulse().context_get_server_info(context_, serverInfoReceived, this));
    }
}

void PulseAudioOutputSession::requestSink() {
    // If the default changes during a query, the old sink's answer is ignored by name in sinkInfo,
    // and sinkQueryEnded then asks again with the new name.
    if (sinkQuery_.request()) {
        PulseAudioMainLoop::Lock lock(loop_);
        loop_.release(pulse().context_get_sink_info_by_name(context_, defaultSink_.c_str(), sinkInfoReceived, this));
    }
}

void PulseAudioOutputSession::serverInfo(const std::string& defaultSink) {
    // A further query does not discard this answer, which is still handled below.
    if (serverQuery_.finish()) {
        PulseAudioMainLoop::Lock lock(loop_);
        loop_.release(pulse().context_get_server_info(context_, serverInfoReceived, this));
    }
    // The same name is not enough to stop here: after a removal the index is invalid, and the sink
    // must be read again even if its name returns.
    if (defaultSink == defaultSink_ && sinkIndex_ != PA_INVALID_INDEX) {
        return;
    }
    defaultSink_ = defaultSink;
    // Until the new sink is read, setVolume and toggleMute find no index and do nothing, rather
    // than change the old sink.
    forgetSink();
    if (defaultSink_.empty()) {
        report(AudioOutputState::noOutputDevice());
        return;
    }
    requestSink();
}

void PulseAudioOutputSession::sinkInfo(const SinkReading& reading) {
    if (reading.name != defaultSink_) {
        return;  // The default moved on while this sink was read.
    }
    // The index matches later events to this sink, and the volume of each channel is kept as the
    // base for setVolume.
    sinkIndex_ = reading.index;
    sinkVolume_ = reading.volume;
    sinkMuted_ = reading.muted;
    report({
        .deviceName = reading.description.empty() ? AudioOutputState::unnamedDeviceName : reading.description,
        .scalarVolume = scalarVolumeOf(pulse(), reading.volume),
        .isMuted = reading.muted,
        .isAvailable = true,
    });
}

void PulseAudioOutputSession::sinkQueryEnded(bool sinkMissing) {
    // When another query follows, its answer decides what is reported, so a missing sink is not
    // reported yet.
    if (sinkQuery_.finish()) {
        PulseAudioMainLoop::Lock lock(loop_);
        loop_.release(pulse().context_get_sink_info_by_name(context_, defaultSink_.c_str(), sinkInfoReceived, this));
    } else if (sinkMissing && sinkIndex_ == PA_INVALID_INDEX) {
        // The default sink went before it could be read; the server's next event tells the new one.
        report(AudioOutputState::noOutputDevice());
    }
}

void PulseAudioOutputSession::serverEvent(pa_subscription_event_type_t type, std::uint32_t index) {
    // One value packs both parts: 0x20 splits into facility 0, a sink, and kind 0x20, a removal.
    const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        requestServerInfo();
    } else if (facility == PA_SUBSCRIPTION_EVENT_SINK && index == sinkIndex_) {
        if (kind == PA_SUBSCRIPTION_EVENT_REMOVE) {
            // Clearing the index makes serverInfo read the sink again even when the server names
            // the same default.
            forgetSink();
            requestServerInfo();
        } else {
            requestSink();
        }
    }
}

void PulseAudioOutputSession::forgetSink() {
    sinkIndex_ = PA_INVALID_INDEX;
    sinkVolume_ = {};
    sinkMuted_ = false;
}

void PulseAudioOutputSession::setVolume(double level) {
    const auto volume = writableScalarVolume(level);
    // Nothing is sent for a level that cannot be written, before a sink has been read, or when its
    // stored channel volumes are invalid.
    if (!volume || sinkIndex_ == PA_INVALID_INDEX || pulse().cvolume_valid(&sinkVolume_) == 0) {
        return;
    }
    const pa_cvolume channels = channelsAtScalarVolume(pulse(), sinkVolume_, *volume);
    PulseAudioMainLoop::Lock lock(loop_);
    // Neither the state nor the handler is touched here: the server's change event leads to a new
    // reading, which reports the volume.
    loop_.release(pulse().context_set_sink_volume_by_index(context_, sinkIndex_, &channels, nullptr, nullptr));
}

void PulseAudioOutputSession::toggleMute() {
    if (sinkIndex_ == PA_INVALID_INDEX) {
        return;
    }
    PulseAudioMainLoop::Lock lock(loop_);
    // Asks for the opposite of the mute state last read; sinkMuted_ itself changes when the sink
    // is read again.
    loop_.release(pulse().context_set_sink_mute_by_index(context_, sinkIndex_, sinkMuted_ ? 0 : 1, nullptr, nullptr));
}

// The first report carries the initial flag; later ones only when the state changed.
void PulseAudioOutputSession::report(const AudioOutputState& state) {
    const bool isInitial = !reported_.has_value();
    if (!isInitial && *reported_ == state) {
        return;
    }
    // Stored before the handler runs, so a report made from within it is compared with this state
    // and is not taken for the initial one.
    reported_ = state;
    onChange_(state, isInitial);
}

}  // namespace nimbrel
