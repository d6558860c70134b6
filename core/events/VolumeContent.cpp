/*
 * Compares volume states: exact level and mute flag, canonical text equivalence for the device
 * name.
 */
#include "core/events/VolumeContent.h"

#include "core/text/CanonicalText.h"

namespace nimbrel {

bool VolumeContent::operator==(const VolumeContent& other) const {
    return level == other.level && isMuted == other.isMuted && canonicallyEqual(deviceName, other.deviceName);
}

}  // namespace nimbrel
