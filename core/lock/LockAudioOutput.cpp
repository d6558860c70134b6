/*
 * Turns the routing's selected output into the name, transport and symbol the lock card shows. The
 * symbol comes from words in the device name first, and from the transport only when no word
 * matches. With no selection, or a selected ID that is not in the list, there is no result.
 */
#include "core/lock/LockAudioOutput.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace nimbrel {

namespace {

struct NamedSymbol {
    std::string_view word;
    std::string_view symbol;
};

// The order matters, because the search stops at the first word the name contains: with "airpods"
// first, "AirPods Pro" would get "airpods.gen3" instead of "airpodspro".
constexpr std::array<NamedSymbol, 4> namedSymbols{{
    {"airpods max", "airpodsmax"},
    {"airpods pro", "airpodspro"},
    {"airpods", "airpods.gen3"},
    {"beats", "beats.headphones"},
}};

std::string lowerCased(std::string_view text) {
    std::string lower(text);
    // The parameter is unsigned because std::tolower is undefined for negative values, which bytes
    // of non-ASCII names can be where char is signed.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

}  // namespace

std::optional<LockAudioOutput> LockAudioOutput::current(const SystemAudioRoutingSnapshot& routing, bool isLaptop) {
    if (!routing.selectedID) return std::nullopt;
    const auto selected = std::ranges::find(routing.outputs, *routing.selectedID, &SystemAudioOutput::id);
    if (selected == routing.outputs.end()) return std::nullopt;
    return LockAudioOutput{.name = selected->name,
                           .transport = selected->transport,
                           .symbol = symbolFor(selected->name, selected->transport, isLaptop)};
}

std::string LockAudioOutput::symbolFor(std::string_view name, SystemAudioTransport transport, bool isLaptop) {
    const std::string lower = lowerCased(name);
    for (const NamedSymbol& named : namedSymbols) {
        if (lower.find(named.word) != std::string::npos) return std::string(named.symbol);
    }
    switch (transport) {
    case SystemAudioTransport::builtIn:
        return isLaptop ? "laptopcomputer" : "desktopcomputer";
    case SystemAudioTransport::bluetooth:
        return "headphones";
    case SystemAudioTransport::networkStream:
        return "airplayaudio";
    case SystemAudioTransport::usb:
        return "hifispeaker";
    case SystemAudioTransport::display:
        return "display";
    case SystemAudioTransport::virtualDevice:
    case SystemAudioTransport::other:
        break;
    }
    return "speaker.wave.2.fill";
}

}  // namespace nimbrel
