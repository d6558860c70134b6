#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/concurrency/Executor.h"
#include "platform/AudioOutputClient.h"
#include "platform/PulseAudioOutputSession.h"

namespace nimbrel {

// The default audio output on the sound server (PulseAudio, or PipeWire, which speaks the same
// protocol), through the server's client library on its threaded main loop.
//
// It follows the server's default sink (the device name is the sink's description) through the
// server's subscription to sink and server events; it never polls. The library's callbacks only copy
// what they were given and post it to the main executor, where all of the client's state lives and
// every decision is made. Queries asked for while one is under way are run once more after it, so a
// burst of events costs at most two reads. When the server goes away the client reports no output
// and connects again after a delay that doubles from `first` up to `longest`, logging the outage once;
// a removed default sink or a new default is read again when the server says so.
class PulseAudioOutputClient final : public AudioOutputClient {
public:
    using ReconnectDelays = PulseAudioOutputSession::ReconnectDelays;

    // `server` is a server address such as "unix:/run/user/1000/pulse/native"; absent, the library's
    // own choice (the environment, then the user's runtime folder). The client never starts a server.
    PulseAudioOutputClient(std::shared_ptr<Executor> mainExecutor, std::optional<std::string> server = std::nullopt,
                           ReconnectDelays delays = {});
    ~PulseAudioOutputClient() override;
    PulseAudioOutputClient(const PulseAudioOutputClient&) = delete;
    PulseAudioOutputClient& operator=(const PulseAudioOutputClient&) = delete;

    // The server's error code when it refused the change subscription of the current connection.
    std::optional<std::int32_t> listenerFailureStatus() const override;
    void start(ChangeHandler onChange) override;
    void stop() override;
    void setVolume(double level) override;
    void toggleMute() override;

private:
    std::shared_ptr<Executor> mainExecutor_;
    std::optional<std::string> server_;
    ReconnectDelays delays_;
    std::shared_ptr<PulseAudioOutputSession> session_;
};

}  // namespace nimbrel
