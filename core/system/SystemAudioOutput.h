#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nimbrel {

// How an output device is connected.
enum class SystemAudioTransport { builtIn, bluetooth, networkStream, usb, display, virtualDevice, other };

// One audio output device; its `id` is its identity.
struct SystemAudioOutput {
    std::string id;
    // Never blank.
    std::string name;
    SystemAudioTransport transport = SystemAudioTransport::other;
    // It is the current default output.
    bool isSelected = false;
    // The default output can be switched to it.
    bool isSelectable = false;

    bool operator==(const SystemAudioOutput&) const = default;
};

// The outputs in display order and the current default among them.
struct SystemAudioRoutingSnapshot {
    std::vector<SystemAudioOutput> outputs;
    // Absent when the default output is not among `outputs`.
    std::optional<std::string> selectedID;

    bool operator==(const SystemAudioRoutingSnapshot&) const = default;
};

}  // namespace nimbrel
