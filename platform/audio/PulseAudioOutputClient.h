#pragma once

#include <memory>
#include <optional>

#include "core/concurrency/Executor.h"
#include "platform/audio/AudioOutputClient.h"
#include "platform/audio/PulseAudioOutputSession.h"

namespace nimbrel {

// The default audio output on the sound server (PulseAudio, or PipeWire, which speaks the same
// protocol), over the program's one sound-server connection (PulseAudioConnection).
//
// It follows the server's default sink (the device name is the sink's description) through the
// server's subscription to sink and server events; it never polls. The library's callbacks only copy
// what they were given and post it to the main executor, where all of the client's state lives and
// every decision is made. Queries asked for while one is under way are run once more after it, so a
// burst of events costs at most two reads. While there is no server (gone, or absent at the start) the
// client reports no output, and reads the output again when the connection is back; a removed default
// sink or a new default is read again when the server says so.
class PulseAudioOutputClient final : public AudioOutputClient {
public:
    PulseAudioOutputClient(std::shared_ptr<Executor> mainExecutor, std::shared_ptr<PulseAudioConnection> connection);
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
    std::shared_ptr<PulseAudioConnection> connection_;
    std::shared_ptr<PulseAudioOutputSession> session_;
};

}  // namespace nimbrel
