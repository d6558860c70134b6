#pragma once

namespace nimbrel {

// The music players whose playback the program follows and controls.
enum class MediaProviderID { otherPlayers, spotify };

}  // namespace nimbrel
