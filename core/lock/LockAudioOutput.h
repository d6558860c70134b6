#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/system/SystemAudioOutput.h"

namespace nimbrel {

// The audio output the lock card names while music plays: its name, how it is connected and the symbol
// that shows it (earbuds, headphones, a speaker, the computer itself).
struct LockAudioOutput {
    // Empty when the sound server gives none.
    std::string name{};
    SystemAudioTransport transport = SystemAudioTransport::other;
    std::string symbol{};

    bool operator==(const LockAudioOutput&) const = default;

    // The routing's default output; nothing when the default is not among its outputs.
    static std::optional<LockAudioOutput> current(const SystemAudioRoutingSnapshot& routing, bool isLaptop);
    // The first match, the name compared without letter case: earbud and headphone names first, whatever the
    // transport; then by transport (the built-in output by whether the computer has a battery).
    static std::string symbolFor(std::string_view name, SystemAudioTransport transport, bool isLaptop);
};

}  // namespace nimbrel
