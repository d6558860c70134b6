#pragma once

namespace nimbrel {

// Facts about the simulated operating system.
struct SimulatedOperatingSystemState {
    // The major version that version-dependent decisions take as their argument.
    int majorVersion = 15;

    bool operator==(const SimulatedOperatingSystemState&) const = default;
};

}  // namespace nimbrel
