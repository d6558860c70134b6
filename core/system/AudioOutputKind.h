#pragma once

namespace nimbrel {

// What kind of thing an audio output plays through, where the sound server tells it.
enum class AudioOutputKind { unknown, speakers, headphones, display, usb, bluetooth };

}  // namespace nimbrel
