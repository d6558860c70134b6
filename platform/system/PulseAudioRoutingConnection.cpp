#include "platform/system/PulseAudioRoutingConnection.h"

#include <cstring>
#include <utility>

#include "platform/SoundServerProbe.h"

namespace nimbrel {

namespace {

// What is read of the server is bounded: a sound server lists a handful of sinks with short texts.
constexpr std::size_t mostSinks = 128;
constexpr std::size_t longestText = 512;

std::string boundedText(const char* text) {
    if (text == nullptr) return {};
    return std::string(text, strnlen(text, longestText));
}

std::string property(const PulseAudioFunctions& pulse, const pa_proplist* properties, const char* key) {
    return properties != nullptr ? boundedText(pulse.proplist_gets(properties, key)) : std::string();
}

SoundServerPortKind portKind(const pa_sink_port_info* port) {
    if (port == nullptr) return SoundServerPortKind::unknown;
    switch (port->type) {
    case PA_DEVICE_PORT_TYPE_HDMI:
    case PA_DEVICE_PORT_TYPE_TV:
    case PA_DEVICE_PORT_TYPE_VIDEO:
        return SoundServerPortKind::hdmi;
    case PA_DEVICE_PORT_TYPE_USB:
        return SoundServerPortKind::usb;
    case PA_DEVICE_PORT_TYPE_BLUETOOTH:
    case PA_DEVICE_PORT_TYPE_HEADSET:
    case PA_DEVICE_PORT_TYPE_HANDSFREE:
        return SoundServerPortKind::bluetooth;
    case PA_DEVICE_PORT_TYPE_NETWORK:
        return SoundServerPortKind::network;
    case PA_DEVICE_PORT_TYPE_SPEAKER:
    case PA_DEVICE_PORT_TYPE_HEADPHONES:
    case PA_DEVICE_PORT_TYPE_LINE:
    case PA_DEVICE_PORT_TYPE_SPDIF:
    case PA_DEVICE_PORT_TYPE_ANALOG:
        return SoundServerPortKind::analog;
    default:
        return SoundServerPortKind::unknown;
    }
}

}  // namespace

struct PulseAudioRoutingConnection::Reading {
    PulseAudioMainLoop* loop = nullptr;
    SoundServerSinks sinks;
};

struct PulseAudioRoutingConnection::Outcome {
    PulseAudioMainLoop* loop = nullptr;
    int success = 0;
};

PulseAudioRoutingConnection::PulseAudioRoutingConnection(std::optional<std::string> server,
                                                         std::chrono::milliseconds answerDeadline)
    : server_(std::move(server)), answerDeadline_(answerDeadline) {}

PulseAudioRoutingConnection::~PulseAudioRoutingConnection() {
    close();
    loop_.stop();
}

bool PulseAudioRoutingConnection::open(SystemControlEventHandler onEvent) {
    // Where no server can answer the client library is not even loaded.
    if (!soundServerMayAnswer(server_) || !loop_.start()) return false;
    PulseAudioMainLoop::Lock lock(loop_);
    disconnectLocked();
    context_ = pulse().context_new(loop_.api(), "Nimbrel system controls");
    if (context_ == nullptr) return false;
    pulse().context_set_state_callback(context_, stateChanged, this);
    if (pulse().context_connect(context_, server_ ? server_->c_str() : nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        disconnectLocked();
        return false;
    }
    const Deadline until = deadline();
    // A close while waiting has taken the connection away.
    while (context_ != nullptr && pulse().context_get_state(context_) != PA_CONTEXT_READY) {
        if (!PA_CONTEXT_IS_GOOD(pulse().context_get_state(context_)) || !waitUntil(until)) {
            disconnectLocked();
            return false;
        }
    }
    if (context_ == nullptr) return false;
    pulse().context_set_subscribe_callback(context_, eventReceived, this);
    const auto mask = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
    Outcome subscribed{&loop_};
    if (!await(pulse().context_subscribe(context_, mask, succeeded, &subscribed), until) || subscribed.success == 0) {
        disconnectLocked();
        return false;
    }
    onEvent_ = std::move(onEvent);
    return true;
}

void PulseAudioRoutingConnection::close() {
    PulseAudioMainLoop::Lock lock(loop_);
    disconnectLocked();
    loop_.signal();
}

std::optional<SoundServerSinks> PulseAudioRoutingConnection::read() {
    PulseAudioMainLoop::Lock lock(loop_);
    if (!isReady()) return std::nullopt;
    const Deadline until = deadline();
    Reading reading{&loop_, {}};
    if (!await(pulse().context_get_server_info(context_, serverInfoReceived, &reading), until) || !isReady() ||
        !await(pulse().context_get_sink_info_list(context_, sinkReceived, &reading), until)) {
        return std::nullopt;
    }
    return std::move(reading.sinks);
}

bool PulseAudioRoutingConnection::setDefaultSink(const std::string& name) {
    PulseAudioMainLoop::Lock lock(loop_);
    if (!isReady()) return false;
    Outcome written{&loop_};
    return await(pulse().context_set_default_sink(context_, name.c_str(), succeeded, &written), deadline()) &&
           written.success != 0;
}

bool PulseAudioRoutingConnection::isReady() const {
    return context_ != nullptr && pulse().context_get_state(context_) == PA_CONTEXT_READY;
}

bool PulseAudioRoutingConnection::waitUntil(Deadline deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // The library's own monotonic clock wakes the wait when nothing else does.
    pa_time_event* const timer = pulse().context_rttime_new(
        context_, pulse().rtclock_now() + static_cast<pa_usec_t>(left.count()), deadlinePassed, &loop_);
    if (timer == nullptr) return false;
    loop_.wait();
    loop_.api()->time_free(timer);
    return true;
}

bool PulseAudioRoutingConnection::await(pa_operation* operation, Deadline deadline) {
    if (operation == nullptr) return false;
    while (pulse().operation_get_state(operation) == PA_OPERATION_RUNNING && isReady()) {
        if (!waitUntil(deadline)) break;
    }
    const pa_operation_state_t state = pulse().operation_get_state(operation);
    // A lost or closed connection has cancelled it already.
    if (state == PA_OPERATION_RUNNING) pulse().operation_cancel(operation);
    pulse().operation_unref(operation);
    return state == PA_OPERATION_DONE;
}

void PulseAudioRoutingConnection::disconnectLocked() {
    onEvent_ = nullptr;
    if (context_ == nullptr) return;
    pulse().context_set_state_callback(context_, nullptr, nullptr);
    pulse().context_set_subscribe_callback(context_, nullptr, nullptr);
    pulse().context_disconnect(context_);
    pulse().context_unref(context_);
    context_ = nullptr;
}

void PulseAudioRoutingConnection::stateChanged(pa_context* context, void* self) {
    auto* connection = static_cast<PulseAudioRoutingConnection*>(self);
    const pa_context_state_t state = connection->pulse().context_get_state(context);
    if ((state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) && connection->onEvent_) {
        // Lost for good: a new start connects again.
        auto lost = std::exchange(connection->onEvent_, nullptr);
        lost(SystemControlBackendEvent::invalidated);
    }
    connection->loop_.signal();
}

void PulseAudioRoutingConnection::eventReceived(pa_context*, pa_subscription_event_type_t, std::uint32_t, void* self) {
    auto* connection = static_cast<PulseAudioRoutingConnection*>(self);
    if (connection->onEvent_) connection->onEvent_(SystemControlBackendEvent::changed);
}

void PulseAudioRoutingConnection::succeeded(pa_context*, int success, void* outcome) {
    auto* into = static_cast<Outcome*>(outcome);
    into->success = success;
    into->loop->signal();
}

void PulseAudioRoutingConnection::serverInfoReceived(pa_context*, const pa_server_info* info, void* reading) {
    auto* into = static_cast<Reading*>(reading);
    if (info != nullptr) into->sinks.defaultSink = boundedText(info->default_sink_name);
    into->loop->signal();
}

void PulseAudioRoutingConnection::deadlinePassed(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* loop) {
    static_cast<PulseAudioMainLoop*>(loop)->signal();
}

void PulseAudioRoutingConnection::sinkReceived(pa_context*, const pa_sink_info* info, int end, void* reading) {
    auto* into = static_cast<Reading*>(reading);
    const PulseAudioFunctions& pulse = into->loop->library();
    if (end == 0 && info != nullptr && into->sinks.sinks.size() < mostSinks) {
        into->sinks.sinks.push_back({.name = boundedText(info->name),
                                     .description = boundedText(info->description),
                                     .bus = property(pulse, info->proplist, PA_PROP_DEVICE_BUS),
                                     .api = property(pulse, info->proplist, PA_PROP_DEVICE_API),
                                     .deviceClass = property(pulse, info->proplist, PA_PROP_DEVICE_CLASS),
                                     .activePort = portKind(info->active_port)});
    }
    if (end != 0) into->loop->signal();
}

}  // namespace nimbrel
