#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/audio/AudioOutputClient.h"

namespace nimbrel::testing_support {

// An audio output client that records what is asked of it and reports the states the test gives it,
// synchronously, to the handler of the current start.
class RecordingAudioOutputClient final : public AudioOutputClient {
public:
    std::optional<std::int32_t> failureStatus;
    int starts = 0;
    int stops = 0;
    std::vector<double> volumeWrites;
    int muteToggles = 0;

    bool isStarted() const { return static_cast<bool>(onChange_); }
    // The handler of the current start, which a test may keep to report through it later, as a report of
    // a binding that has since been stopped or replaced would arrive.
    const ChangeHandler& handler() const { return onChange_; }
    // Reports `state` as the started client would; nothing when stopped.
    void report(const AudioOutputState& state, bool isInitial = false) {
        if (onChange_) onChange_(state, isInitial);
    }

    std::optional<std::int32_t> listenerFailureStatus() const override { return failureStatus; }
    void start(ChangeHandler onChange) override {
        ++starts;
        onChange_ = std::move(onChange);
    }
    void stop() override {
        ++stops;
        onChange_ = nullptr;
    }
    void setVolume(double level) override { volumeWrites.push_back(level); }
    void toggleMute() override { ++muteToggles; }

private:
    ChangeHandler onChange_;
};

}  // namespace nimbrel::testing_support
