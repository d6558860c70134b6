#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/audio/AudioOutputState.h"

namespace nimbrel {

// Follows the system's default audio output device and drives its volume and mute. After `start`, the
// client reports the device's state to `onChange` on the main thread: first once with the initial flag
// set, then after every change the system reports (the default device switched, removed or returned,
// its name, volume or mute changed). Reports of a state equal to the last one are left out. Writes
// return at once; their effect comes back as a change report, never from the write itself.
// Create, use and destroy a client on the main thread.
class AudioOutputClient {
public:
    using ChangeHandler = std::function<void(const AudioOutputState& state, bool isInitial)>;

    virtual ~AudioOutputClient() = default;

    // The status of the system's refusal to report changes to the client, while that stands: the client
    // then still reports what it reads, but may miss changes. Absent when every change is reported.
    virtual std::optional<std::int32_t> listenerFailureStatus() const = 0;
    // Begins following the default output; called only on a stopped client.
    virtual void start(ChangeHandler onChange) = 0;
    // Stops following it; no report reaches the handler after this returns. The client may be started
    // again.
    virtual void stop() = 0;
    // Sets the default output's volume to `level`, clamped to 0...1; ignored while stopped, without a
    // default output, or for a level that is not a number.
    virtual void setVolume(double level) = 0;
    // Mutes the default output when it is not muted, and unmutes it when it is.
    virtual void toggleMute() = 0;

protected:
    AudioOutputClient() = default;
    AudioOutputClient(const AudioOutputClient&) = default;
    AudioOutputClient& operator=(const AudioOutputClient&) = default;
};

}  // namespace nimbrel
