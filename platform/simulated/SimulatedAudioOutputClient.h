#pragma once

#include <memory>

#include "core/concurrency/Executor.h"
#include "platform/audio/AudioOutputClient.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The default audio output of the simulated system. While started it follows the system's audio
// section and reports the output on the main executor: at first with the initial flag, then after each
// change of the section that changes the reported state (several changes within one turn of the main
// loop are reported once). Volume and mute writes change the simulated system, whose change is then
// reported like any other. Volumes are clamped, and a device without a name is "Audio device", as
// with the real client. The system must outlive this object; use it on the main thread.
class SimulatedAudioOutputClient final : public AudioOutputClient {
public:
    SimulatedAudioOutputClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    std::optional<std::int32_t> listenerFailureStatus() const override;
    void start(ChangeHandler onChange) override;
    void stop() override;
    void setVolume(double level) override;
    void toggleMute() override;

    // The state the client reports for the simulated system's audio section.
    static AudioOutputState outputStateOf(const SimulatedSystemState& state);

private:
    struct Binding;

    SimulatedSystem& system_;
    std::shared_ptr<Executor> mainExecutor_;
    std::shared_ptr<Binding> binding_;
};

}  // namespace nimbrel
