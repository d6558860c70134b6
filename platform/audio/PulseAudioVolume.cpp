/*
 * Converts between the server's volume for each channel and one level, with PA_VOLUME_NORM
 * standing for level 1.
 */
#include "platform/audio/PulseAudioVolume.h"

#include <cmath>

#include "platform/audio/AudioOutputState.h"

namespace nimbrel {

std::optional<double> scalarVolumeOf(const PulseAudioFunctions& pulse, const pa_cvolume& channels) {
    if (pulse.cvolume_valid(&channels) == 0) {
        return std::nullopt;
    }
    return trustedScalarVolume(static_cast<double>(pulse.cvolume_max(&channels)) / PA_VOLUME_NORM);
}

pa_cvolume channelsAtScalarVolume(const PulseAudioFunctions& pulse, pa_cvolume channels, double level) {
    // Level 0.5 of PA_VOLUME_NORM (65536) is 32768; channels at 65536 and 32768 then become 32768
    // and 16384.
    const auto volume = static_cast<pa_volume_t>(std::lround(level * PA_VOLUME_NORM));
    pulse.cvolume_scale(&channels, volume);
    return channels;
}

}  // namespace nimbrel
