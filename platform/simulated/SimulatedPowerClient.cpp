/*
 * Derives power readings from the simulated power section. Direct reads and change detection share
 * one conversion, so observers are told exactly when what read() returns has changed.
 */
#include "platform/simulated/SimulatedPowerClient.h"

#include <utility>

namespace nimbrel {

namespace {

PowerReading readingOf(const SimulatedSystemState& state) {
    const SimulatedPowerState& power = state.power;
    // Without a battery the computer counts as on AC power even if isOnACPower is false, and
    // charging and percentage are left out. A changed batteryPercent then gives an equal reading
    // and no notification.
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

}  // namespace

SimulatedPowerClient::SimulatedPowerClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : system_(system),
      reading_(system, std::move(mainExecutor), SimulatedSection::power, readingOf,
               [this](const PowerReading&) { changeObservers_.notify(PowerReadingKind::change); }) {}

PowerReading SimulatedPowerClient::read() const {
    return readingOf(system_.state());
}

Subscription SimulatedPowerClient::addChangeObserver(std::function<void(PowerReadingKind)> observer) {
    return changeObservers_.add(std::move(observer));
}

}  // namespace nimbrel
