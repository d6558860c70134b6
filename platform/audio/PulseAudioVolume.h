#pragma once

#include <optional>

#include "platform/audio/PulseAudioLibrary.h"

namespace nimbrel {

// The sound server keeps one volume per channel; the program sees one scalar in 0...1. The scalar is
// the loudest channel's volume (the server's 100 % is 1; amplification beyond it reads 1), because
// writing scales every channel so that the loudest one has the new level: the balance between the
// channels is kept, and a level written reads back unchanged, which an average would not do once the
// channels differ. Invalid channel volumes read as no volume.
std::optional<double> scalarVolumeOf(const PulseAudioFunctions& pulse, const pa_cvolume& channels);

// `channels` scaled so that the loudest one is at `level` (0...1), keeping the balance.
pa_cvolume channelsAtScalarVolume(const PulseAudioFunctions& pulse, pa_cvolume channels, double level);

}  // namespace nimbrel
