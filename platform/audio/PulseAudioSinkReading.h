#pragma once

#include <string>

#include <pulse/introspect.h>

#include "core/system/SoundServerRouting.h"
#include "platform/audio/PulseAudioLibrary.h"

namespace nimbrel {

// A text of the sound server's, read to its end or to its first 512 bytes; empty for none.
std::string boundedServerText(const char* text);

// What the sound server tells of one sink, bounded as read: its name and description, its bus, driver
// interface, class and form factor properties, and its active port's kind. Called on the server's loop
// thread with the loop's lock held, as the library calls back.
SoundServerSink soundServerSinkOf(const PulseAudioFunctions& pulse, const pa_sink_info& info);

}  // namespace nimbrel
