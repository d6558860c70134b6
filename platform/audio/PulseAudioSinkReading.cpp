/*
 * Copies what the sound server tells of a sink into a value of the program's own, so that nothing
 * in the result points into the library's memory. Texts and properties pass through
 * boundedServerText, which turns a missing one into an empty string, and the active port's type is
 * folded into the program's coarser kinds.
 */
#include "platform/audio/PulseAudioSinkReading.h"

#include <cstring>

namespace nimbrel {

namespace {

// A sink without a property list reads as having no properties; a key the list lacks comes back as
// null, which boundedServerText makes an empty text.
std::string property(const PulseAudioFunctions& pulse, const pa_proplist* properties, const char* key) {
    return properties != nullptr ? boundedServerText(pulse.proplist_gets(properties, key)) : std::string();
}

SoundServerPortKind portKind(const pa_sink_port_info* port) {
    if (port == nullptr) return SoundServerPortKind::unknown;
    switch (port->type) {
    case PA_DEVICE_PORT_TYPE_HDMI:
    case PA_DEVICE_PORT_TYPE_TV:
    case PA_DEVICE_PORT_TYPE_VIDEO:
        return SoundServerPortKind::hdmi;
    case PA_DEVICE_PORT_TYPE_USB:
        return SoundServerPortKind::usb;
    case PA_DEVICE_PORT_TYPE_BLUETOOTH:
    case PA_DEVICE_PORT_TYPE_HEADSET:
    case PA_DEVICE_PORT_TYPE_HANDSFREE:
        return SoundServerPortKind::bluetooth;
    case PA_DEVICE_PORT_TYPE_NETWORK:
        return SoundServerPortKind::network;
    case PA_DEVICE_PORT_TYPE_SPEAKER:
        return SoundServerPortKind::speaker;
    case PA_DEVICE_PORT_TYPE_HEADPHONES:
        return SoundServerPortKind::headphones;
    case PA_DEVICE_PORT_TYPE_LINE:
    case PA_DEVICE_PORT_TYPE_SPDIF:
    case PA_DEVICE_PORT_TYPE_ANALOG:
        return SoundServerPortKind::analog;
    // Types with no kind of their own here, including ones a newer server may add, read as
    // unknown.
    default:
        return SoundServerPortKind::unknown;
    }
}

}  // namespace

std::string boundedServerText(const char* text) {
    // A sound server's texts are short.
    constexpr std::size_t longestText = 512;
    if (text == nullptr) return {};
    // strnlen looks no further than the limit: a text of 600 bytes gives its first 512.
    return std::string(text, strnlen(text, longestText));
}

SoundServerSink soundServerSinkOf(const PulseAudioFunctions& pulse, const pa_sink_info& info) {
    return {.name = boundedServerText(info.name),
            .description = boundedServerText(info.description),
            .bus = property(pulse, info.proplist, PA_PROP_DEVICE_BUS),
            .api = property(pulse, info.proplist, PA_PROP_DEVICE_API),
            .deviceClass = property(pulse, info.proplist, PA_PROP_DEVICE_CLASS),
            .activePort = portKind(info.active_port),
            .formFactor = property(pulse, info.proplist, PA_PROP_DEVICE_FORM_FACTOR)};
}

}  // namespace nimbrel
