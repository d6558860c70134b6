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
                                               std::optional<std::string> server, PulseAudioReconnectDelays delays,
                                               AudioRouteMonitor::RouteHandler onChange,
                                               AudioRouteMonitor::OutputsHandler onOutputs,
                                               std::shared_ptr<std::atomic<bool>> listening)
    : mainExecutor_(std::move(mainExecutor)),
      server_(std::move(server)),
      onChange_(std::move(onChange)),
      onOutputs_(std::move(onOutputs)),
      listening_(std::move(listening)),
      backoff_(delays) {}

PulseAudioRouteSession::~PulseAudioRouteSession() {
    // With the loop's thread gone no callback runs, so the connection is closed without the lock.
    loop_.stop();
    if (context_ != nullptr) {
        pulse().context_disconnect(context_);
        pulse().context_unref(context_);
    }
}

void PulseAudioRouteSession::begin() {
    relayTarget_ = lifetime_.weak();
    if (!loop_.start()) {
        AppLogger::sources().error(
            QStringLiteral("sound server main loop could not start; the audio route is not followed"));
        return;
    }
    connect();
}

void PulseAudioRouteSession::connect() {
    bool failed = false;
    {
        PulseAudioMainLoop::Lock lock(loop_);
        ++connection_;
        failed = !openPulseAudioContext(context_, loop_, "Nimbrel route", server_, contextStateChanged,
                                        serverEventReceived, this);
    }
    if (failed) connectionLost();
}

void PulseAudioRouteSession::connectionLost() {
    listening_->store(false);
    std::chrono::milliseconds delay;
    {
        PulseAudioMainLoop::Lock lock(loop_);
        ++connection_;
        closePulseAudioContext(context_, loop_);
        delay = backoff_.schedule(loop_, reconnectDue, this);
    }
    if (!std::exchange(outageLogged_, true)) {
        AppLogger::sources().info(
            QStringLiteral("sound server connection of the audio route ended; trying again in %1 ms")
                .arg(static_cast<qint64>(delay.count())));
    }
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

void PulseAudioRouteSession::reconnectDue(pa_mainloop_api* api, pa_time_event* event, const struct timeval*,
                                          void* userdata) {
    api->time_free(event);
    routeSessionOf(userdata)->relay([](PulseAudioRouteSession& session) { session.connect(); });
}

template <typename Work>
void PulseAudioRouteSession::relay(Work work) {
    mainExecutor_->post([self = relayTarget_, connection = connection_, work = std::move(work)] {
        PulseAudioRouteSession* const session = self.get();
        if (session && session->connection_ == connection) work(*session);
    });
}

void PulseAudioRouteSession::contextStateChanged(pa_context* context, void* userdata) {
    PulseAudioRouteSession* const session = routeSessionOf(userdata);
    switch (session->pulse().context_get_state(context)) {
    case PA_CONTEXT_READY: {
        const auto events =
            static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
        session->loop_.release(session->pulse().context_subscribe(context, events, subscribed, userdata));
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        session->relay([](PulseAudioRouteSession& lost) { lost.connectionLost(); });
        break;
    default:
        break;
    }
}

void PulseAudioRouteSession::subscribed(pa_context* context, int success, void* userdata) {
    PulseAudioRouteSession* const session = routeSessionOf(userdata);
    const std::optional<std::int32_t> failure = operationFailure(session->loop_, context, success);
    session->relay([failure](PulseAudioRouteSession& answered) { answered.subscriptionAnswered(failure); });
}

void PulseAudioRouteSession::serverEventReceived(pa_context*, pa_subscription_event_type_t type, std::uint32_t,
                                                 void* userdata) {
    routeSessionOf(userdata)->relay([type](PulseAudioRouteSession& session) { session.serverEvent(type); });
}

void PulseAudioRouteSession::serverInfoReceived(pa_context*, const pa_server_info* info, void* userdata) {
    std::string defaultSink = info != nullptr && info->default_sink_name != nullptr ? info->default_sink_name : "";
    routeSessionOf(userdata)->relay(
        [defaultSink = std::move(defaultSink)](PulseAudioRouteSession& session) { session.serverInfo(defaultSink); });
}

void PulseAudioRouteSession::defaultSinkReceived(pa_context*, const pa_sink_info* info, int end, void* userdata) {
    if (end != 0) {
        routeSessionOf(userdata)->relay([](PulseAudioRouteSession& session) { session.defaultSinkEnded(); });
    } else if (info != nullptr) {
        PulseAudioRouteSession* const session = routeSessionOf(userdata);
        session->relay([reading = readingOf(session->pulse(), *info)](PulseAudioRouteSession& reader) {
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
void PulseAudioRouteSession::subscriptionAnswered(std::optional<std::int32_t> failure) {
    if (failure) {
        AppLogger::sources().fault(QStringLiteral("bluetooth route listener registration failed: %1").arg(*failure));
        AppLogger::sources().fault(
            QStringLiteral("bluetooth audio-device listener registration failed: %1").arg(*failure));
        listening_->store(false);
        return;
    }
    subscribed_ = true;
    listening_->store(true);
    backoff_.reset();
    if (std::exchange(outageLogged_, false))
        AppLogger::sources().info(QStringLiteral("sound server connection of the audio route restored"));
    requestServerInfo();
}

void PulseAudioRouteSession::requestServerInfo() {
    if (!serverQuery_.request()) return;
    PulseAudioMainLoop::Lock lock(loop_);
    loop_.release(pulse().context_get_server_info(context_, serverInfoReceived, this));
}

void PulseAudioRouteSession::serverInfo(const std::string& defaultSink) {
    if (serverQuery_.finish()) {
        PulseAudioMainLoop::Lock lock(loop_);
        loop_.release(pulse().context_get_server_info(context_, serverInfoReceived, this));
    }
    if (!initialRoute_ && defaultSink == defaultSink_) return;
    defaultSink_ = defaultSink;
    readDefault_.reset();
    if (defaultSink_.empty() && pendingDefaultReads_ == 0) {
        routeRead();
        return;
    }
    if (!defaultSink_.empty()) requestDefaultSink();
}

void PulseAudioRouteSession::requestDefaultSink() {
    ++pendingDefaultReads_;
    PulseAudioMainLoop::Lock lock(loop_);
    loop_.release(pulse().context_get_sink_info_by_name(context_, defaultSink_.c_str(), defaultSinkReceived, this));
}

// Only the last read of the default sink reports: an earlier one was for a default that moved on.
void PulseAudioRouteSession::defaultSinkEnded() {
    if (--pendingDefaultReads_ == 0) routeRead();
}

void PulseAudioRouteSession::routeRead() {
    const bool initial = std::exchange(initialRoute_, false);
    if (readDefault_ && onChange_) onChange_(*readDefault_, initial);
    if (initial) requestSinkList();
}

void PulseAudioRouteSession::requestSinkList() {
    if (!sinkListQuery_.request()) return;
    PulseAudioMainLoop::Lock lock(loop_);
    loop_.release(pulse().context_get_sink_info_list(context_, listedSinkReceived, this));
}

void PulseAudioRouteSession::sinkListEnded() {
    std::vector<AudioRouteSnapshot> outputs = std::exchange(readOutputs_, {});
    if (sinkListQuery_.finish()) {
        // The list changed while it was read: only the next reading is current.
        PulseAudioMainLoop::Lock lock(loop_);
        loop_.release(pulse().context_get_sink_info_list(context_, listedSinkReceived, this));
        return;
    }
    std::stable_sort(outputs.begin(), outputs.end(), [](const AudioRouteSnapshot& a, const AudioRouteSnapshot& b) {
        return a.deviceUID < b.deviceUID;
    });
    const bool initial = std::exchange(initialOutputs_, false);
    if (onOutputs_) onOutputs_(std::move(outputs), initial);
}

void PulseAudioRouteSession::serverEvent(pa_subscription_event_type_t type) {
    // Until the initial route is read, the initial readings that follow it cover every change.
    if (!subscribed_ || initialRoute_) return;
    const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        requestServerInfo();
    } else if (facility == PA_SUBSCRIPTION_EVENT_SINK && kind != PA_SUBSCRIPTION_EVENT_CHANGE) {
        requestSinkList();
    }
}

}  // namespace nimbrel
