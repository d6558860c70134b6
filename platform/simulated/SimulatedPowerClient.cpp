#include "platform/simulated/SimulatedPowerClient.h"

#include <utility>

namespace nimbrel {

namespace {

PowerReading readingOf(const SimulatedSystemState& state) {
    const SimulatedPowerState& power = state.power;
    if (!power.hasBattery) {
        return {.hasBattery = false, .isOnACPower = true, .isLowPowerModeOn = power.isLowPowerModeOn};
    }
    return {
        .hasBattery = true,
        .isOnACPower = power.isOnACPower,
        .isCharging = power.isCharging,
        .batteryPercent = power.batteryPercent,
        .isLowPowerModeOn = power.isLowPowerModeOn,
    };
}

std::uint64_t wakeCountOf(const SimulatedSystemState& state) {
    return state.power.wakeCount;
}

}  // namespace

SimulatedPowerClient::SimulatedPowerClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : system_(system),
      reading_(system, mainExecutor, SimulatedSection::power, readingOf,
               [this](const PowerReading&) { changeObservers_.notify(); }),
      wakes_(system, std::move(mainExecutor), SimulatedSection::power, wakeCountOf,
             [this](std::uint64_t) { wakeObservers_.notify(); }) {}

PowerReading SimulatedPowerClient::read() const {
    return readingOf(system_.state());
}

Subscription SimulatedPowerClient::addChangeObserver(std::function<void()> observer) {
    return changeObservers_.add(std::move(observer));
}

Subscription SimulatedPowerClient::addWakeObserver(std::function<void()> observer) {
    return wakeObservers_.add(std::move(observer));
}

}  // namespace nimbrel
