#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/system/AudioOutputKind.h"
#include "core/system/SystemAudioOutput.h"
#include "core/system/SystemControlResult.h"

namespace nimbrel {

// The kind of a sink's active port, as the sound server reports it: speakers and headphones are analog
// ports of those kinds, `analog` the others (line, digital, unnamed analog).
enum class SoundServerPortKind { unknown, analog, speaker, headphones, hdmi, usb, bluetooth, network };

// One sink of the sound server as read: its name is the output's identity, its description the name
// people see, its bus, driver interface, class and active port tell how it is connected, and its form
// factor what it is.
struct SoundServerSink {
    std::string name{};
    std::string description{};
    // The "device.bus", "device.api" and "device.class" properties; empty when absent.
    std::string bus{};
    std::string api{};
    std::string deviceClass{};
    SoundServerPortKind activePort = SoundServerPortKind::unknown;
    // The "device.form_factor" property ("headphone", "speaker", "tv", ...); empty when absent.
    std::string formFactor{};

    bool operator==(const SoundServerSink&) const = default;
};

// The server's sinks in its order and the name of its default sink (empty when it has none).
struct SoundServerSinks {
    std::vector<SoundServerSink> sinks;
    std::string defaultSink;

    bool operator==(const SoundServerSinks&) const = default;
};

namespace SoundServerRouting {

// How the sink is connected: Bluetooth, USB or network by its bus, interface or port; display outputs
// by their port; sinks of no device (null, combined, filter sinks) virtual; sound cards built in.
SystemAudioTransport transport(const SoundServerSink& sink);

// What the sink plays through: headphones where its form factor says so, else its active port's kind
// (headphones, speakers, a display), else what its form factor says (speakers, a television), else how it
// is connected (Bluetooth, USB); unknown otherwise.
AudioOutputKind outputKind(const SoundServerSink& sink);

// The text with white space and line ends trimmed at both ends.
std::string trimmed(const std::string& text);

// The outputs people can pick: every sink with a name that is not blank, named by its trimmed
// description (`fallbackName` when that is blank), by name in natural order (Speaker 2 before Speaker 10)
// wherever the default stands, then by id; the first of each id kept. `noAudioOutput` when none is left.
SystemControlResult<SystemAudioRoutingSnapshot> snapshot(const SoundServerSinks& sinks,
                                                         const std::string& fallbackName);

// The sink listed under the output id, compared trimmed as the snapshot lists it; none when gone.
std::optional<std::string> sinkNamed(const SoundServerSinks& sinks, const std::string& id);

}  // namespace SoundServerRouting
}  // namespace nimbrel
