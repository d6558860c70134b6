#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "platform/CoalescedQuery.h"
#include "platform/PulseAudioMainLoop.h"
#include "platform/PulseAudioReconnection.h"
#include "platform/bluetooth/AudioRouteMonitor.h"
#include "platform/bluetooth/PulseAudioSinkRoute.h"

namespace nimbrel {

// One start of the route monitor: its main loop and connection, the default sink it last reported and
// the sink list being read. The loop thread's callbacks only copy what they were given and post it to
// the main executor, tagged with the connection they came from, where the rest runs; work posted for an
// earlier connection or a session that has gone is dropped. A lost connection is tried again after the
// backoff's delay, and a new one reports the route and outputs as initial again, as a new start does.
class PulseAudioRouteSession {
public:
    PulseAudioRouteSession(std::shared_ptr<Executor> mainExecutor, std::optional<std::string> server,
                           PulseAudioReconnectDelays delays, AudioRouteMonitor::RouteHandler onChange,
                           AudioRouteMonitor::OutputsHandler onOutputs, std::shared_ptr<std::atomic<bool>> listening);
    ~PulseAudioRouteSession();
    PulseAudioRouteSession(const PulseAudioRouteSession&) = delete;
    PulseAudioRouteSession& operator=(const PulseAudioRouteSession&) = delete;

    // Starts the loop and the connection; call once.
    void begin();

private:
    static void contextStateChanged(pa_context* context, void* session);
    static void subscribed(pa_context* context, int success, void* session);
    static void serverEventReceived(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                                    void* session);
    static void serverInfoReceived(pa_context* context, const pa_server_info* info, void* session);
    static void defaultSinkReceived(pa_context* context, const pa_sink_info* info, int end, void* session);
    static void listedSinkReceived(pa_context* context, const pa_sink_info* info, int end, void* session);
    static void reconnectDue(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* session);
    template <typename Work>
    void relay(Work work);
    const PulseAudioFunctions& pulse() const { return loop_.library(); }

    void connect();
    // Closes the connection, forgets what it read and tries again after the backoff's delay.
    void connectionLost();
    void subscriptionAnswered(std::optional<std::int32_t> failure);
    void requestServerInfo();
    void serverInfo(const std::string& defaultSink);
    void requestDefaultSink();
    void defaultSinkEnded();
    // The default sink is read (or there is none): reports it, and after the initial route reads the
    // initial outputs.
    void routeRead();
    void requestSinkList();
    void sinkListEnded();
    void serverEvent(pa_subscription_event_type_t type);

    std::shared_ptr<Executor> mainExecutor_;
    std::optional<std::string> server_;
    AudioRouteMonitor::RouteHandler onChange_;
    AudioRouteMonitor::OutputsHandler onOutputs_;
    std::shared_ptr<std::atomic<bool>> listening_;
    // Made before the loop starts; the loop's callbacks copy it into the work they post.
    WeakReference<PulseAudioRouteSession> relayTarget_;

    PulseAudioMainLoop loop_;
    // Written on the main thread under the loop's lock, read by callbacks (which hold it).
    pa_context* context_ = nullptr;
    std::uint64_t connection_ = 0;
    PulseAudioReconnectBackoff backoff_;
    bool outageLogged_ = false;

    bool subscribed_ = false;
    // The initial route and outputs are still to come.
    bool initialRoute_ = true;
    bool initialOutputs_ = true;
    CoalescedQuery serverQuery_;
    CoalescedQuery sinkListQuery_;
    std::string defaultSink_;
    std::optional<AudioRouteSnapshot> readDefault_;
    int pendingDefaultReads_ = 0;
    std::vector<AudioRouteSnapshot> readOutputs_;
    LifetimeGuard<PulseAudioRouteSession> lifetime_{this, "PulseAudioRouteSession"};
};

}  // namespace nimbrel
