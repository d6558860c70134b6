/*
 * Follows the server's default sink and reports its name, volume and mute state. A ready
 * connection starts a chain: the server info names the default sink, then that sink is read.
 * Answers arrive on the loop's thread, are copied there and cross to the main executor through
 * relay. Later events restart the chain at the step they affect. Volume and mute calls only send a
 * request; the stored state changes when a sink reading comes back. begin must come first, since
 * questions go through the attachment it makes.
 */
#include "platform/audio/PulseAudioOutputSession.h"

#include <utility>

#include "platform/audio/PulseAudioSinkReading.h"
#include "platform/audio/PulseAudioVolume.h"

namespace nimbrel {

namespace {

PulseAudioOutputSession* sessionOf(void* userdata) {
    return static_cast<PulseAudioOutputSession*>(userdata);
}

}  // namespace

PulseAudioOutputSession::PulseAudioOutputSession(std::shared_ptr<Executor> mainExecutor,
                                                 std::shared_ptr<PulseAudioConnection> connection,
                                                 AudioOutputClient::ChangeHandler onChange)
    : mainExecutor_(std::move(mainExecutor)), connection_(std::move(connection)), onChange_(std::move(onChange)) {}

PulseAudioOutputSession::~PulseAudioOutputSession() {
    // No callback of the connection, or of a question asked on it, reaches the session after this.
    attachment_.reset();
}

void PulseAudioOutputSession::begin() {
    relayTarget_ = lifetime_.weak();
    attachment_.emplace(connection_, relayConnectionEvents(mainExecutor_, relayTarget_));
}

// Runs on the loop's thread, so it takes the connection's number there and leaves current_ to be
// compared on the main executor. Work posted under connection 3 is dropped if connection 4 is
// current when it runs. The test for 0 is needed because current_ is also 0 while disconnected,
// and the two would match.
template <typename Work>
void PulseAudioOutputSession::relay(Work work) {
    mainExecutor_->post([self = relayTarget_, connection = connection_->readyConnection(), work = std::move(work)] {
        PulseAudioOutputSession* const session = self.get();
        if (session && connection != 0 && session->current_ == connection) {
            work(*session);
        }
    });
}

void PulseAudioOutputSession::serverInfoReceived(pa_context*, const pa_server_info* info, void* userdata) {
    // No answer counts as no default output.
    std::string defaultSink = info != nullptr && info->default_sink_name != nullptr ? info->default_sink_name : "";
    sessionOf(userdata)->relay(
        [defaultSink = std::move(defaultSink)](PulseAudioOutputSession& session) { session.serverInfo(defaultSink); });
}

void PulseAudioOutputSession::sinkInfoReceived(pa_context*, const pa_sink_info* info, int end, void* userdata) {
    // The library calls back with end 0 for a sink found, then with a positive end; a negative end
    // means the query failed. A sink's reading is therefore posted before the end of its query.
    if (end != 0) {
        sessionOf(userdata)->relay(
            [missing = end < 0](PulseAudioOutputSession& session) { session.sinkQueryEnded(missing); });
        return;
    }
    if (info == nullptr) {
        return;
    }
    // The library's sink data lasts only for this callback, so what is needed later is copied out
    // before posting.
    SoundServerSink sink = soundServerSinkOf(sessionOf(userdata)->pulse(), *info);
    // Worked out before the moves below take the name and description out of sink.
    const AudioOutputKind kind = SoundServerRouting::outputKind(sink);
    SinkReading reading{
        .index = info->index,
        .name = std::move(sink.name),
        .description = std::move(sink.description),
        .kind = kind,
        .volume = info->volume,
        .muted = info->mute != 0,
    };
    sessionOf(userdata)->relay(
        [reading = std::move(reading)](PulseAudioOutputSession& session) { session.sinkInfo(reading); });
}

void PulseAudioOutputSession::connectionReady(std::uint64_t connection,
                                              std::optional<std::int32_t> subscriptionFailure) {
    // Clears the queries too: answers still owed by an earlier connection are dropped, so a query
    // left marked as under way would hold back the request below.
    forgetConnection();
    current_ = connection;
    subscriptionFailure_ = subscriptionFailure;
    requestServerInfo();
}

// Forgets what the connection read; work it posted is dropped.
void PulseAudioOutputSession::connectionLost() {
    forgetConnection();
    report(AudioOutputState::noOutputDevice());
}

void PulseAudioOutputSession::forgetConnection() {
    current_ = 0;
    subscriptionFailure_.reset();
    serverQuery_ = {};
    sinkQuery_ = {};
    defaultSink_.clear();
    forgetSink();
}

void PulseAudioOutputSession::ask(const std::function<pa_operation*(pa_context*)>& question) {
    PulseAudioMainLoop::Lock lock(connection_->loop());
    attachment_->ask(current_, question);
}

void PulseAudioOutputSession::requestServerInfo() {
    if (serverQuery_.request()) {
        ask([this](pa_context* context) { return pulse().context_get_server_info(context, serverInfoReceived, this); });
    }
}

void PulseAudioOutputSession::requestSink() {
    if (sinkQuery_.request()) {
        askSink();
    }
}

// Reads defaultSink_ when the question is sent, so a repeat asked after a change of default goes
// to the new sink.
void PulseAudioOutputSession::askSink() {
    ask([this](pa_context* context) {
        return pulse().context_get_sink_info_by_name(context, defaultSink_.c_str(), sinkInfoReceived, this);
    });
}

void PulseAudioOutputSession::serverInfo(const std::string& defaultSink) {
    // A request that came in while this query ran is sent now; the answer just received is still
    // used below.
    if (serverQuery_.finish()) {
        ask([this](pa_context* context) { return pulse().context_get_server_info(context, serverInfoReceived, this); });
    }
    // The same name needs no new reading if its sink is already known. With the index invalid, as
    // after a removal, the sink is read again even under an unchanged name.
    if (defaultSink == defaultSink_ && sinkIndex_ != PA_INVALID_INDEX) {
        return;
    }
    defaultSink_ = defaultSink;
    // Until the new sink is read, volume and mute calls find no valid index and do nothing,
    // instead of changing the old sink.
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
    sinkIndex_ = reading.index;
    sinkVolume_ = reading.volume;
    sinkMuted_ = reading.muted;
    report({
        .deviceName = reading.description.empty() ? AudioOutputState::unnamedDeviceName : reading.description,
        .scalarVolume = scalarVolumeOf(pulse(), reading.volume),
        .isMuted = reading.muted,
        .isAvailable = true,
        .kind = reading.kind,
    });
}

void PulseAudioOutputSession::sinkQueryEnded(bool sinkMissing) {
    // When a repeat is due, its answer decides, so a sink missing in this round is not reported.
    if (sinkQuery_.finish()) {
        askSink();
    } else if (sinkMissing && sinkIndex_ == PA_INVALID_INDEX) {
        // The default sink went before it could be read; the server's next event tells the new one.
        report(AudioOutputState::noOutputDevice());
    }
}

void PulseAudioOutputSession::serverEvent(std::uint64_t connection, pa_subscription_event_type_t type,
                                          std::uint32_t index) {
    // Sink indexes belong to one connection, so an old event's index could match an unrelated sink
    // now.
    if (connection != current_) return;
    // The type packs facility and kind into one number: 0x20 is facility 0, a sink, with kind
    // 0x20, a removal.
    const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        requestServerInfo();
    } else if (facility == PA_SUBSCRIPTION_EVENT_SINK && index == sinkIndex_) {
        if (kind == PA_SUBSCRIPTION_EVENT_REMOVE) {
            // Dropping the index first makes serverInfo read the default sink again whatever name
            // comes back. Nothing is reported here, so the last state stands until an answer
            // arrives.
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
    // The channel volumes last read are the base for the new ones, so nothing is sent before a
    // sink was read with a valid volume.
    if (!volume || sinkIndex_ == PA_INVALID_INDEX || pulse().cvolume_valid(&sinkVolume_) == 0) {
        return;
    }
    const pa_cvolume channels = channelsAtScalarVolume(pulse(), sinkVolume_, *volume);
    ask([&](pa_context* context) {
        return pulse().context_set_sink_volume_by_index(context, sinkIndex_, &channels, nullptr, nullptr);
    });
}

void PulseAudioOutputSession::toggleMute() {
    if (sinkIndex_ == PA_INVALID_INDEX) {
        return;
    }
    // Asks for the opposite of the mute state last read; sinkMuted_ itself changes only with the
    // next reading.
    ask([this](pa_context* context) {
        return pulse().context_set_sink_mute_by_index(context, sinkIndex_, sinkMuted_ ? 0 : 1, nullptr, nullptr);
    });
}

// The first report carries the initial flag; later ones only when the state changed.
void PulseAudioOutputSession::report(const AudioOutputState& state) {
    const bool isInitial = !reported_.has_value();
    if (!isInitial && *reported_ == state) {
        return;
    }
    reported_ = state;
    // The handler comes last because it may stop the client and end this session; neither report
    // nor its callers use a member afterwards.
    onChange_(state, isInitial);
}

}  // namespace nimbrel
