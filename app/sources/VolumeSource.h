#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/sources/SystemStatusHub.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDSource.h"
#include "core/time/TimeSource.h"
#include "platform/audio/AudioOutputClient.h"

namespace nimbrel {

// The default audio output as a live-status content source. It binds the audio output client while it
// runs, keeps the hub's volume current for the views, announces a change of level or mute on the same
// device as "volume.default" and a change of output device as "audio.device", and carries out the
// island's volume and mute requests through the client. The first state of every binding is a silent
// baseline, and so is the first state after the output was unavailable. Each binding has a generation:
// a report that reaches the source from a binding that was stopped or replaced is dropped.
//
// Main thread only. Reports of the client arrive there; volumes in them are not trusted (a level that
// is not a finite number reads as none, any other is clamped into 0...1).
class VolumeSource final : public HUDSource {
    class Passkey {
        friend class VolumeSource;
        explicit Passkey() = default;
    };

public:
    // Undelivered events the stream keeps.
    static constexpr std::size_t streamCapacity = 16;

    // `clock` stamps the events and the stream's consumer runs on `mainExecutor`; both outlive the source.
    static std::shared_ptr<VolumeSource> create(TimeSource& clock, std::shared_ptr<SystemStatusHub> hub,
                                                std::shared_ptr<AudioOutputClient> client, bool desktopShowsVolumePopup,
                                                Executor& mainExecutor);
    VolumeSource(Passkey, TimeSource& clock, std::shared_ptr<SystemStatusHub> hub,
                 std::shared_ptr<AudioOutputClient> client, bool desktopShowsVolumePopup, Executor& mainExecutor);

    // --- HUDSource ---------------------------------------------------------------------------------------
    const SourceID& id() const override { return SourceID::volume(); }
    std::shared_ptr<SourceEventStream::Stream> events() override;
    SourceCapabilities capabilities() const override;
    // Binds the client. Never fails.
    void start() override;
    void stop() noexcept override;

    // --- Requests: each does nothing unless the source runs and the last state has an output ---------------
    // A level that is not finite is ignored; the client clamps the rest.
    void setVolume(double level);
    void toggleMute();
    // Stops and starts the client again when the source runs (after the computer wakes, when the system
    // may have forgotten what the client listened to). The new binding's first state is a baseline.
    void rebindAfterWake();

    bool isEnabled() const { return enabled_; }
    const std::optional<AudioOutputState>& lastState() const { return lastState_; }

private:
    void bindClient();
    void handle(AudioOutputState state, bool isInitial);
    bool acceptsRequests() const;
    void emit(HUDEvent event);
    HUDEvent volumeEvent(const AudioOutputState& state) const;
    HUDEvent deviceEvent(const AudioOutputState& state) const;
    HUDEvent makeEvent(std::string semanticKey, HUDContent content, Duration peekDuration, Duration staleAfter) const;

    TimeSource& clock_;
    std::shared_ptr<SystemStatusHub> hub_;
    std::shared_ptr<AudioOutputClient> client_;
    // The desktop announces a change of output device in its own volume popup: the source then does not.
    bool desktopShowsVolumePopup_;
    SourceEventStream stream_;
    std::optional<AudioOutputState> lastState_;
    bool enabled_ = false;
    bool scalarUnavailable_ = false;
    std::uint64_t clientGeneration_ = 0;
    ThreadAffinity affinity_{"VolumeSource"};
    LifetimeGuard<VolumeSource> lifetime_{this, "VolumeSource"};
};

}  // namespace nimbrel
