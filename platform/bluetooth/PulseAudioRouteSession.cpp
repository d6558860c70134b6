/*
 * Reads the default sink and the Bluetooth sinks from the sound server and hands them to the two
 * handlers. A ready connection sets off a chain: the server information names the default sink, a
 * read of that sink gives the route, and after the first route the sink list gives the outputs.
 * Later server events re-enter the chain at the server information or at the list. The reading
 * state changes on the main executor alone, so it needs no lock.
 */
#include "platform/bluetooth/PulseAudioRouteSession.h"

#include <algorithm>
#include <utility>

#include <pulse/proplist.h>

#include "platform/AppLogger.h"

namespace nimbrel {
namespace {

PulseAudioRouteSession* routeSessionOf(void* userdata) {
    return static_cast<PulseAudioRouteSession*>(userdata);
}

std::string propertyOf(const PulseAudioFunctions& pulse, const pa_sink_info& info, const char* key) {
    const char* value = info.proplist != nullptr ? pulse.proplist_gets(info.proplist, key) : nullptr;
    return value != nullptr ? value : "";
}

PulseAudioSinkReading readingOf(const PulseAudioFunctions& pulse, const pa_sink_info& info) {
    std::string profile = propertyOf(pulse, info, "api.bluez5.profile");
    if (profile.empty()) profile = propertyOf(pulse, info, "bluetooth.protocol");
    return {
        .index = info.index,
        .name = info.name != nullptr ? info.name : "",
        .description = info.description != nullptr ? info.description : "",
        .bus = propertyOf(pulse, info, "device.bus"),
        .bluezAddress = propertyOf(pulse, info, "api.bluez5.address"),
        .deviceString = propertyOf(pulse, info, "device.string"),
        .profile = std::move(profile),
    };
}

}  // namespace

PulseAudioRouteSession::PulseAudioRouteSession(std::shared_ptr<Executor> mainExecutor,
                                               std::shared_ptr<PulseAudioConnection> connection,
                                               AudioRouteMonitor::RouteHandler onChange,
                                               AudioRouteMonitor::OutputsHandler onOutputs,
                                               std::shared_ptr<std::atomic<bool>> listening)
    : mainExecutor_(std::move(mainExecutor)),
      connection_(std::move(connection)),
      onChange_(std::move(onChange)),
      onOutputs_(std::move(onOutputs)),
      listening_(std::move(listening)) {}

PulseAudioRouteSession::~PulseAudioRouteSession() {
    // No callback of the connection, or of a question asked on it, reaches the session after this.
    attachment_.reset();
}

void PulseAudioRouteSession::begin() {
    relayTarget_ = lifetime_.weak();
    attachment_.emplace(connection_, relayConnectionEvents(mainExecutor_, relayTarget_));
}

void PulseAudioRouteSession::connectionLost() {
    listening_->store(false);
    // With 0 here, relay drops the answers still queued for the lost connection, so they can
    // neither finish a query nor count down a read of the next one.
    current_ = 0;
    subscribed_ = false;
    initialRoute_ = true;
    initialOutputs_ = true;
    serverQuery_ = {};
    sinkListQuery_ = {};
    defaultSink_.clear();
    readDefault_.reset();
    pendingDefaultReads_ = 0;
    readOutputs_.clear();
}

void PulseAudioRouteSession::ask(const std::function<pa_operation*(pa_context*)>& question) {
    PulseAudioMainLoop::Lock lock(connection_->loop());
    attachment_->ask(current_, question);
}

template <typename Work>
void PulseAudioRouteSession::relay(Work work) {
    // The connection's number is taken on the loop thread as the answer arrives, not when the work
    // runs. An answer from connection 3 that runs once connection 4 is ready finds current_ at 4
    // and is dropped.
    mainExecutor_->post([self = relayTarget_, connection = connection_->readyConnection(), work = std::move(work)] {
        PulseAudioRouteSession* const session = self.get();
        if (session && connection != 0 && session->current_ == connection) work(*session);
    });
}

void PulseAudioRouteSession::serverInfoReceived(pa_context*, const pa_server_info* info, void* userdata) {
    // The server's structure lives only during the callback, so the name is copied out; a failed
    // request brings a null and counts as no default sink.
    std::string defaultSink = info != nullptr && info->default_sink_name != nullptr ? info->default_sink_name : "";
    routeSessionOf(userdata)->relay(
        [defaultSink = std::move(defaultSink)](PulseAudioRouteSession& session) { session.serverInfo(defaultSink); });
}

void PulseAudioRouteSession::defaultSinkReceived(pa_context*, const pa_sink_info* info, int end, void* userdata) {
    // A sink read ends with a non-zero value, negative on failure. Both endings are relayed, so
    // pendingDefaultReads_ is also counted down for a sink that vanished before it was read.
    if (end != 0) {
        routeSessionOf(userdata)->relay([](PulseAudioRouteSession& session) { session.defaultSinkEnded(); });
    } else if (info != nullptr) {
        PulseAudioRouteSession* const session = routeSessionOf(userdata);
        session->relay([reading = readingOf(session->pulse(), *info)](PulseAudioRouteSession& reader) {
            // An earlier read may answer after the default has moved on; its sink's name no longer
            // matches and the reading is left out.
            if (reading.name == reader.defaultSink_) reader.readDefault_ = PulseAudioSinkRoute::snapshot(reading);
        });
    }
}

void PulseAudioRouteSession::listedSinkReceived(pa_context*, const pa_sink_info* info, int end, void* userdata) {
    if (end != 0) {
        routeSessionOf(userdata)->relay([](PulseAudioRouteSession& session) { session.sinkListEnded(); });
    } else if (info != nullptr) {
        PulseAudioRouteSession* const session = routeSessionOf(userdata);
        AudioRouteSnapshot output = PulseAudioSinkRoute::snapshot(readingOf(session->pulse(), *info));
        if (!output.isBluetooth()) return;
        session->relay(
            [output = std::move(output)](PulseAudioRouteSession& reader) { reader.readOutputs_.push_back(output); });
    }
}

// One subscription stands for both listeners: the default output's and the device list's.
void PulseAudioRouteSession::connectionReady(std::uint64_t connection,
                                             std::optional<std::int32_t> subscriptionFailure) {
    connectionLost();
    current_ = connection;
    if (subscriptionFailure) {
        AppLogger::sources().fault(
            QStringLiteral("bluetooth route listener registration failed: %1").arg(*subscriptionFailure));
        AppLogger::sources().fault(
            QStringLiteral("bluetooth audio-device listener registration failed: %1").arg(*subscriptionFailure));
        return;
    }
    subscribed_ = true;
    listening_->store(true);
    requestServerInfo();
}

void PulseAudioRouteSession::requestServerInfo() {
    if (!serverQuery_.request()) return;
    ask([this](pa_context* context) { return pulse().context_get_server_info(context, serverInfoReceived, this); });
}

void PulseAudioRouteSession::serverInfo(const std::string& defaultSink) {
    if (serverQuery_.finish()) {
        ask([this](pa_context* context) { return pulse().context_get_server_info(context, serverInfoReceived, this); });
    }
    // Server events also come for changes other than the default sink, so an unchanged name ends
    // here. The initial reading must go on even then: with no default sink the answer equals the
    // cleared defaultSink_, and returning would leave initialRoute_ set and the outputs unread.
    if (!initialRoute_ && defaultSink == defaultSink_) return;
    defaultSink_ = defaultSink;
    readDefault_.reset();
    // With no default sink there is nothing to read, but a read still under way will lead to
    // routeRead itself when it ends.
    if (defaultSink_.empty() && pendingDefaultReads_ == 0) {
        routeRead();
        return;
    }
    if (!defaultSink_.empty()) requestDefaultSink();
}

void PulseAudioRouteSession::requestDefaultSink() {
    ++pendingDefaultReads_;
    ask([this](pa_context* context) {
        return pulse().context_get_sink_info_by_name(context, defaultSink_.c_str(), defaultSinkReceived, this);
    });
}

// Only the last read of the default sink reports: an earlier one was for a default that moved on.
void PulseAudioRouteSession::defaultSinkEnded() {
    // If the default goes from A to B while A is being read, the count is 2: A's end makes it 1
    // and reports nothing, B's makes it 0 and reports B.
    if (--pendingDefaultReads_ == 0) routeRead();
}

void PulseAudioRouteSession::routeRead() {
    // The initial flag is spent even when there is no route to report, so a default sink that
    // appears later is reported as a change.
    const bool initial = std::exchange(initialRoute_, false);
    if (readDefault_ && onChange_) onChange_(*readDefault_, initial);
    if (initial) requestSinkList();
}

void PulseAudioRouteSession::requestSinkList() {
    if (!sinkListQuery_.request()) return;
    ask([this](pa_context* context) { return pulse().context_get_sink_info_list(context, listedSinkReceived, this); });
}

void PulseAudioRouteSession::sinkListEnded() {
    // Taking the rows leaves readOutputs_ empty for a repeated read, which would otherwise add the
    // same sinks again.
    std::vector<AudioRouteSnapshot> outputs = std::exchange(readOutputs_, {});
    if (sinkListQuery_.finish()) {
        // The list changed while it was read: only the next reading is current.
        ask([this](pa_context* context) {
            return pulse().context_get_sink_info_list(context, listedSinkReceived, this);
        });
        return;
    }
    std::stable_sort(outputs.begin(), outputs.end(), [](const AudioRouteSnapshot& a, const AudioRouteSnapshot& b) {
        return a.deviceUID < b.deviceUID;
    });
    const bool initial = std::exchange(initialOutputs_, false);
    if (onOutputs_) onOutputs_(std::move(outputs), initial);
}

void PulseAudioRouteSession::serverEvent(std::uint64_t connection, pa_subscription_event_type_t type, std::uint32_t) {
    // Until the initial route is read, the initial readings that follow it cover every change.
    if (connection != current_ || !subscribed_ || initialRoute_) return;
    // The type packs both parts in one number: a removed sink comes as 0x20, whose facility bits
    // are 0 (a sink) and whose kind is 0x20 (removal). Plain sink changes, such as volume, do not
    // cause a new list to be read.
    const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        requestServerInfo();
    } else if (facility == PA_SUBSCRIPTION_EVENT_SINK && kind != PA_SUBSCRIPTION_EVENT_CHANGE) {
        requestSinkList();
    }
}

}  // namespace nimbrel
