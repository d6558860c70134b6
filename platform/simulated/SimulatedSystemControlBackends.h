#pragma once

#include <mutex>
#include <string>

#include "core/concurrency/Subscription.h"
#include "core/system/SystemControlBackends.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The audio outputs of the simulated system's audio section: its `outputs`, the default one its
// `outputDevice`, which a selection writes. Changes of the section are `changed` events.
class SimulatedSystemRoutingBackend final : public SystemAudioRoutingBackend {
public:
    SimulatedSystemRoutingBackend(SimulatedSystem& system, std::string fallbackName);

    SystemControlResult<SystemAudioRoutingSnapshot> start(SystemControlEventHandler onEvent) override;
    void stop() override;
    SystemControlResult<SystemAudioRoutingSnapshot> snapshot() override;
    SystemControlResult<SystemAudioRoutingSnapshot> selectOutput(const std::string& id) override;

private:
    SimulatedSystem& system_;
    std::string fallbackName_;
    std::mutex lock_;
    Subscription changes_;
    bool active_ = false;
};

// The Wi-Fi power of the simulated system's network section (`wifiPowered`; absent: no interface).
class SimulatedWiFiPowerBackend final : public SystemWiFiPowerBackend {
public:
    explicit SimulatedWiFiPowerBackend(SimulatedSystem& system);

    SystemControlResult<SystemWiFiPowerSnapshot> start(SystemControlEventHandler onEvent) override;
    void stop() override;
    SystemControlResult<SystemWiFiPowerSnapshot> snapshot() override;
    SystemControlResult<SystemWiFiPowerSnapshot> setPower(bool on) override;

private:
    SimulatedSystem& system_;
    std::mutex lock_;
    Subscription changes_;
    bool active_ = false;
};

}  // namespace nimbrel
