#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "platform/AudioOutputClient.h"
#include "platform/CoalescedQuery.h"
#include "platform/PulseAudioMainLoop.h"
#include "platform/PulseAudioReconnection.h"

namespace nimbrel {

// One start of the sound-server audio output client: its main loop, its connection and what it knows
// of the default sink. Everything but the loop-thread callbacks runs on the main executor; a callback
// only posts what it received, tagged with the connection it came from, and work of an earlier
// connection or of a session that has gone is dropped there.
class PulseAudioOutputSession {
public:
    using ReconnectDelays = PulseAudioReconnectDelays;

    PulseAudioOutputSession(std::shared_ptr<Executor> mainExecutor, std::optional<std::string> server,
                            ReconnectDelays delays, AudioOutputClient::ChangeHandler onChange);
    ~PulseAudioOutputSession();
    PulseAudioOutputSession(const PulseAudioOutputSession&) = delete;
    PulseAudioOutputSession& operator=(const PulseAudioOutputSession&) = delete;

    // Starts the loop and the first connection; call once.
    void begin();
    std::optional<std::int32_t> subscriptionFailure() const { return subscriptionFailure_; }
    void setVolume(double level);
    void toggleMute();

private:
    struct SinkReading {
        std::uint32_t index = PA_INVALID_INDEX;
        std::string name;
        std::string description;
        pa_cvolume volume{};
        bool muted = false;
    };

    // The loop thread's side: the library calls these with the loop's lock held.
    static void contextStateChanged(pa_context* context, void* session);
    static void subscribed(pa_context* context, int success, void* session);
    static void serverEventReceived(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                                    void* session);
    static void serverInfoReceived(pa_context* context, const pa_server_info* info, void* session);
    static void sinkInfoReceived(pa_context* context, const pa_sink_info* info, int end, void* session);
    static void reconnectDue(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* session);
    // Posts `work` to the main executor for the current connection.
    template <typename Work>
    void relay(Work work);

    const PulseAudioFunctions& pulse() const { return loop_.library(); }

    // The main executor's side.
    void connect();
    void connectionReady();
    void connectionLost();
    void dropConnection();
    void requestServerInfo();
    void requestSink();
    void serverInfo(const std::string& defaultSink);
    void sinkInfo(const SinkReading& reading);
    void sinkQueryEnded(bool sinkMissing);
    void serverEvent(pa_subscription_event_type_t type, std::uint32_t index);
    void forgetSink();
    void report(const AudioOutputState& state);

    std::shared_ptr<Executor> mainExecutor_;
    std::optional<std::string> server_;
    AudioOutputClient::ChangeHandler onChange_;
    // Made before the loop starts; the loop's callbacks copy it into the work they post.
    WeakReference<PulseAudioOutputSession> relayTarget_;

    PulseAudioMainLoop loop_;
    // Written on the main thread under the loop's lock, read by callbacks (which hold it).
    pa_context* context_ = nullptr;
    std::uint64_t connection_ = 0;

    PulseAudioReconnectBackoff backoff_;
    bool outageLogged_ = false;
    std::optional<std::int32_t> subscriptionFailure_;
    CoalescedQuery serverQuery_;
    CoalescedQuery sinkQuery_;
    std::string defaultSink_;
    std::uint32_t sinkIndex_ = PA_INVALID_INDEX;
    pa_cvolume sinkVolume_{};
    bool sinkMuted_ = false;
    std::optional<AudioOutputState> reported_;
    LifetimeGuard<PulseAudioOutputSession> lifetime_{this, "PulseAudioOutputSession"};
};

}  // namespace nimbrel
