#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/system/AudioOutputKind.h"
#include "platform/audio/AudioOutputClient.h"
#include "platform/audio/CoalescedQuery.h"
#include "platform/audio/PulseAudioConnection.h"

namespace nimbrel {

// One start of the sound-server audio output client: what it knows of the default sink, read over the
// program's one sound-server connection. Everything but the loop-thread callbacks runs on the main
// executor; a callback only posts what it received, tagged with the connection it came from, and work of
// an earlier connection or of a session that has gone is dropped there.
class PulseAudioOutputSession final : public PulseAudioConnectionUser {
public:
    PulseAudioOutputSession(std::shared_ptr<Executor> mainExecutor, std::shared_ptr<PulseAudioConnection> connection,
                            AudioOutputClient::ChangeHandler onChange);
    ~PulseAudioOutputSession();
    PulseAudioOutputSession(const PulseAudioOutputSession&) = delete;
    PulseAudioOutputSession& operator=(const PulseAudioOutputSession&) = delete;

    // Attaches to the connection; call once.
    void begin();
    std::optional<std::int32_t> subscriptionFailure() const { return subscriptionFailure_; }
    void setVolume(double level);
    void toggleMute();

private:
    struct SinkReading {
        std::uint32_t index = PA_INVALID_INDEX;
        std::string name;
        std::string description;
        AudioOutputKind kind = AudioOutputKind::unknown;
        pa_cvolume volume{};
        bool muted = false;
    };

    // The loop thread's side: the library calls these with the loop's lock held.
    static void serverInfoReceived(pa_context* context, const pa_server_info* info, void* session);
    static void sinkInfoReceived(pa_context* context, const pa_sink_info* info, int end, void* session);
    // Posts `work` to the main executor for the connection ready now.
    template <typename Work>
    void relay(Work work);

    const PulseAudioFunctions& pulse() const { return connection_->loop().library(); }

    // The main executor's side.
    void connectionReady(std::uint64_t connection, std::optional<std::int32_t> subscriptionFailure) override;
    void connectionLost() override;
    void forgetConnection();
    // Asks the server on the current connection, with the loop's lock held.
    void ask(const std::function<pa_operation*(pa_context*)>& question);
    void requestServerInfo();
    void requestSink();
    void askSink();
    void serverInfo(const std::string& defaultSink);
    void sinkInfo(const SinkReading& reading);
    void sinkQueryEnded(bool sinkMissing);
    void serverEvent(std::uint64_t connection, pa_subscription_event_type_t type, std::uint32_t index) override;
    void forgetSink();
    void report(const AudioOutputState& state);

    std::shared_ptr<Executor> mainExecutor_;
    std::shared_ptr<PulseAudioConnection> connection_;
    AudioOutputClient::ChangeHandler onChange_;
    // Made before attaching; the loop's callbacks copy it into the work they post.
    WeakReference<PulseAudioOutputSession> relayTarget_;
    std::optional<PulseAudioConnection::Attachment> attachment_;

    // The number of the connection being read; 0 while there is none.
    std::uint64_t current_ = 0;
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
