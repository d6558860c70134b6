#pragma once

#include <optional>
#include <string>

#include "core/system/SystemControlMachine.h"

namespace nimbrel {

// The audio output control: a request is an output's id.
struct SystemAudioControlRules {
    using State = SystemAudioControlState;
    using Snapshot = SystemAudioRoutingSnapshot;
    using Request = std::string;

    static void show(State& state, const Snapshot& snapshot);
    static void clear(State& state);
    static void showLoading(State& state);
    static std::optional<SystemControlOperation> settle(const State& state, const Request& id);
};

// The Wi-Fi power control: a request is true for on.
struct SystemWiFiControlRules {
    using State = SystemWiFiControlState;
    using Snapshot = SystemWiFiPowerSnapshot;
    using Request = bool;

    static void show(State& state, const Snapshot& snapshot);
    static void clear(State& state);
    static void showLoading(State& state);
    static std::optional<SystemControlOperation> settle(const State& state, Request on);
};

using SystemAudioControlMachine = SystemControlMachine<SystemAudioControlRules>;
using SystemWiFiControlMachine = SystemControlMachine<SystemWiFiControlRules>;

}  // namespace nimbrel
