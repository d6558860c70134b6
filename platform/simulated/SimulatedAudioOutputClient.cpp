/*
 * Presents the simulated system's audio section as an audio output client. Each start creates a
 * Binding, which observes the section, remembers the last reported state and calls the handler.
 * Writes go the other way, into the system, and come back to the handler through that observer.
 * The binding also marks the client as started: without one, volume and mute writes do nothing.
 */
#include "platform/simulated/SimulatedAudioOutputClient.h"

#include <utility>

#include "platform/simulated/SimulatedStateObserver.h"

namespace nimbrel {

// One start of the client: the handler, what it was last told and the observer of the audio section.
struct SimulatedAudioOutputClient::Binding {
    // The observer's callback captures this, so a Binding must stay at one address; start()
    // creates it in place on the heap.
    Binding(SimulatedSystem& system, const std::shared_ptr<Executor>& executor, ChangeHandler handler)
        : onChange(std::move(handler)),
          audio(system, executor, SimulatedSection::audio, outputStateOf,
                [this](const AudioOutputState& state) { report(state, false); }) {}

    void report(const AudioOutputState& state, bool isInitial) {
        // The first report passes even when it equals the default state. Later ones are dropped if
        // nothing visible changed, as when mute is switched on and off again before the observer
        // reports.
        if (!isInitial && state == reported) {
            return;
        }
        reported = state;
        onChange(state, isInitial);
    }

    ChangeHandler onChange;
    AudioOutputState reported;
    // Last, so that it stops before what it calls goes.
    SimulatedStateObserver<AudioOutputState> audio;
};

SimulatedAudioOutputClient::SimulatedAudioOutputClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : system_(system), mainExecutor_(std::move(mainExecutor)) {}

AudioOutputState SimulatedAudioOutputClient::outputStateOf(const SimulatedSystemState& state) {
    const SimulatedAudioState& audio = state.audio;
    // An absent device differs from one with an empty name, which is still available and gets the
    // placeholder name.
    if (!audio.outputDevice) {
        return AudioOutputState::noOutputDevice();
    }
    return {
        .deviceName = audio.outputDevice->empty() ? AudioOutputState::unnamedDeviceName : *audio.outputDevice,
        .scalarVolume = audio.volume ? trustedScalarVolume(*audio.volume) : std::nullopt,
        .isMuted = audio.muted,
        .isAvailable = true,
    };
}

std::optional<std::int32_t> SimulatedAudioOutputClient::listenerFailureStatus() const {
    // The simulated system always tells its observers.
    return std::nullopt;
}

void SimulatedAudioOutputClient::start(ChangeHandler onChange) {
    binding_ = std::make_shared<Binding>(system_, mainExecutor_, std::move(onChange));
    // The weak pointer lets stop() or another start() cancel a first report still waiting. The
    // state is read when the job runs, so it is current by then, and the lock keeps the binding
    // alive even if the handler calls stop().
    mainExecutor_->post([binding = std::weak_ptr(binding_), &system = system_] {
        if (const auto alive = binding.lock()) {
            alive->report(outputStateOf(system.state()), true);
        }
    });
}

void SimulatedAudioOutputClient::stop() {
    binding_.reset();
}

void SimulatedAudioOutputClient::setVolume(double level) {
    const auto volume = writableScalarVolume(level);
    if (!binding_ || !volume) {
        return;
    }
    system_.update([&](SimulatedSystemState& state) {
        // Checked inside the update, against the state being changed: a device without a volume
        // does not gain one through a write.
        if (state.audio.outputDevice && state.audio.volume) {
            state.audio.volume = *volume;
        }
    });
}

void SimulatedAudioOutputClient::toggleMute() {
    if (!binding_) {
        return;
    }
    // Flips the system's own flag rather than the last reported one, which may lag behind until
    // the observer has run.
    system_.update([](SimulatedSystemState& state) {
        if (state.audio.outputDevice) {
            state.audio.muted = !state.audio.muted;
        }
    });
}

}  // namespace nimbrel
