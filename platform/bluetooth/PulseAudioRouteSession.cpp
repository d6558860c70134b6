#include "platform/bluetooth/PulseAudioRouteSession.h"

#include <algorithm>
#include <utility>

#include <pulse/proplist.h>

#include "platform/AudioOutputLog.h"

namespace nimbrel {
namespace {

PulseAudioRouteSession* routeSessionOf(void* userdata) {
    return static_cast<PulseAudioRouteSession*>(userdata);
}

void releaseOperation(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
}

std::string propertyOf(const pa_sink_info& info, const char* key) {
    const char* value = info.proplist != nullptr ? pa_proplist_gets(info.proplist, key) : nullptr;
    return value != nullptr ? value : "";
}

PulseAudioSinkReading readingOf(const pa_sink_info& info) {
    std::string profile = propertyOf(info, "api.bluez5.profile");
    if (profile.empty()) profile = propertyOf(info, "bluetooth.protocol");
    return {
        .index = info.index,
        .name = info.name != nullptr ? info.name : "",
        .description = info.description != nullptr ? info.description : "",
        .bus = propertyOf(info, "device.bus"),
        .bluezAddress = propertyOf(info, "api.bluez5.address"),
        .deviceString = propertyOf(info, "device.string"),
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
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
}

void PulseAudioRouteSession::begin() {
    relayTarget_ = lifetime_.weak();
    if (!loop_.start()) {
        qCWarning(audioOutputLog, "sound server main loop could not start; the audio route is not followed");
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
        closePulseAudioContext(context_);
        delay = backoff_.schedule(loop_, reconnectDue, this);
    }
    if (!std::exchange(outageLogged_, true)) {
        qCInfo(audioOutputLog, "sound server connection of the audio route ended; trying again in %lld ms",
               static_cast<long long>(delay.count()));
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
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
        const auto events =
            static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
        releaseOperation(pa_context_subscribe(context, events, subscribed, userdata));
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        routeSessionOf(userdata)->relay([](PulseAudioRouteSession& session) { session.connectionLost(); });
        break;
    default:
        break;
    }
}

void PulseAudioRouteSession::subscribed(pa_context* context, int success, void* userdata) {
    const std::optional<std::int32_t> failure = success != 0 ? std::nullopt
                                                             : std::optional<std::int32_t>(pa_context_errno(context));
    routeSessionOf(userdata)->relay(
        [failure](PulseAudioRouteSession& session) { session.subscriptionAnswered(failure); });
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
        routeSessionOf(userdata)->relay([reading = readingOf(*info)](PulseAudioRouteSession& session) {
            if (reading.name == session.defaultSink_) session.readDefault_ = PulseAudioSinkRoute::snapshot(reading);
        });
    }
}

void PulseAudioRouteSession::listedSinkReceived(pa_context*, const pa_sink_info* info, int end, void* userdata) {
    if (end != 0) {
        routeSessionOf(userdata)->relay([](PulseAudioRouteSession& session) { session.sinkListEnded(); });
    } else if (info != nullptr) {
        AudioRouteSnapshot output = PulseAudioSinkRoute::snapshot(readingOf(*info));
        if (!output.isBluetooth()) return;
        routeSessionOf(userdata)->relay(
            [output = std::move(output)](PulseAudioRouteSession& session) { session.readOutputs_.push_back(output); });
    }
}

// One subscription stands for both listeners: the default output's and the device list's.
void PulseAudioRouteSession::subscriptionAnswered(std::optional<std::int32_t> failure) {
    if (failure) {
        qCCritical(audioOutputLog, "bluetooth route listener registration failed: %d", *failure);
        qCCritical(audioOutputLog, "bluetooth audio-device listener registration failed: %d", *failure);
        listening_->store(false);
        return;
    }
    subscribed_ = true;
    listening_->store(true);
    backoff_.reset();
    if (std::exchange(outageLogged_, false))
        qCInfo(audioOutputLog, "sound server connection of the audio route restored");
    requestServerInfo();
}

void PulseAudioRouteSession::requestServerInfo() {
    if (!serverQuery_.request()) return;
    PulseAudioMainLoop::Lock lock(loop_);
    releaseOperation(pa_context_get_server_info(context_, serverInfoReceived, this));
}

void PulseAudioRouteSession::serverInfo(const std::string& defaultSink) {
    if (serverQuery_.finish()) {
        PulseAudioMainLoop::Lock lock(loop_);
        releaseOperation(pa_context_get_server_info(context_, serverInfoReceived, this));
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
    releaseOperation(pa_context_get_sink_info_by_name(context_, defaultSink_.c_str(), defaultSinkReceived, this));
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
    releaseOperation(pa_context_get_sink_info_list(context_, listedSinkReceived, this));
}

void PulseAudioRouteSession::sinkListEnded() {
    std::vector<AudioRouteSnapshot> outputs = std::exchange(readOutputs_, {});
    if (sinkListQuery_.finish()) {
        // The list changed while it was read: only the next reading is current.
        PulseAudioMainLoop::Lock lock(loop_);
        releaseOperation(pa_context_get_sink_info_list(context_, listedSinkReceived, this));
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
