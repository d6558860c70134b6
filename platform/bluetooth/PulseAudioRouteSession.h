#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "platform/audio/CoalescedQuery.h"
#include "platform/audio/PulseAudioConnection.h"
#include "platform/bluetooth/AudioRouteMonitor.h"
#include "platform/bluetooth/PulseAudioSinkRoute.h"

namespace nimbrel {

// One start of the route monitor over the program's one sound-server connection: the default sink it
// last reported and the sink list being read. The loop thread's callbacks only copy what they were given
// and post it to the main executor, tagged with the connection they came from, where the rest runs; work
// posted for an earlier connection or a session that has gone is dropped. Each new connection (the
// server back after a loss, or come after the start) reports the route and outputs as initial again, as
// a new start does.
class PulseAudioRouteSession final : public PulseAudioConnectionUser {
public:
    PulseAudioRouteSession(std::shared_ptr<Executor> mainExecutor, std::shared_ptr<PulseAudioConnection> connection,
                           AudioRouteMonitor::RouteHandler onChange, AudioRouteMonitor::OutputsHandler onOutputs,
                           std::shared_ptr<std::atomic<bool>> listening);
    ~PulseAudioRouteSession();
    PulseAudioRouteSession(const PulseAudioRouteSession&) = delete;
    PulseAudioRouteSession& operator=(const PulseAudioRouteSession&) = delete;

    // Attaches to the connection; call once.
    void begin();

private:
    static void serverInfoReceived(pa_context* context, const pa_server_info* info, void* session);
    static void defaultSinkReceived(pa_context* context, const pa_sink_info* info, int end, void* session);
    static void listedSinkReceived(pa_context* context, const pa_sink_info* info, int end, void* session);
    template <typename Work>
    void relay(Work work);
    const PulseAudioFunctions& pulse() const { return connection_->loop().library(); }

    // Forgets what the connection read; the next one reports as initial again.
    void connectionLost() override;
    void connectionReady(std::uint64_t connection, std::optional<std::int32_t> subscriptionFailure) override;
    // Asks the server on the current connection, with the loop's lock held.
    void ask(const std::function<pa_operation*(pa_context*)>& question);
    void requestServerInfo();
    void serverInfo(const std::string& defaultSink);
    void requestDefaultSink();
    void defaultSinkEnded();
    // The default sink is read (or there is none): reports it, and after the initial route reads the
    // initial outputs.
    void routeRead();
    void requestSinkList();
    void sinkListEnded();
    void serverEvent(std::uint64_t connection, pa_subscription_event_type_t type, std::uint32_t index) override;

    std::shared_ptr<Executor> mainExecutor_;
    std::shared_ptr<PulseAudioConnection> connection_;
    AudioRouteMonitor::RouteHandler onChange_;
    AudioRouteMonitor::OutputsHandler onOutputs_;
    std::shared_ptr<std::atomic<bool>> listening_;
    // Made before attaching; the loop's callbacks copy it into the work they post.
    WeakReference<PulseAudioRouteSession> relayTarget_;
    std::optional<PulseAudioConnection::Attachment> attachment_;

    // The number of the connection being read; 0 while there is none.
    std::uint64_t current_ = 0;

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
