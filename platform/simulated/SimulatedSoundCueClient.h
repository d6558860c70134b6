#pragma once

#include <string_view>

#include "platform/cues/SoundCueClient.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// Plays the cues into the simulated system: each known cue becomes its sounds section's last cue and
// adds one to its count. Nothing is heard. The system must outlive this object.
class SimulatedSoundCueClient final : public SoundCueClient {
public:
    explicit SimulatedSoundCueClient(SimulatedSystem& system) : system_(system) {}

    bool play(std::string_view name, double volume) override;
    // A simulated cue ends at once; nothing is left to stop.
    void stop() override {}

private:
    SimulatedSystem& system_;
};

}  // namespace nimbrel
