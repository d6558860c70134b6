/*
 * Serves the audio outputs and the Wi-Fi power of the simulated system through two backends built
 * alike. start() subscribes to a section and returns a first snapshot; if that is a failure the
 * backend stays inactive, and the calls that write refuse until a later start() succeeds.
 * Snapshots are worked out from the current state and need no start(). Writes go into the
 * simulated system itself, so its other observers hear of them too.
 */
#include "platform/simulated/SimulatedSystemControlBackends.h"

#include <algorithm>
#include <utility>

#include "core/system/SoundServerRouting.h"

namespace nimbrel {

namespace {

// Tells `onEvent` of every change that touches `section`.
Subscription observeSection(SimulatedSystem& system, SimulatedSection section, SystemControlEventHandler onEvent) {
    return system.observe([section, onEvent = std::move(onEvent)](const std::vector<SimulatedSection>& changed) {
        if (std::ranges::find(changed, section) != changed.end()) onEvent(SystemControlBackendEvent::changed);
    });
}

// An output has only a name here, which doubles as its description. Without a default device the
// default name is an empty string.
SoundServerSinks sinksOf(const SimulatedAudioState& audio) {
    SoundServerSinks sinks{{}, audio.outputDevice.value_or(std::string())};
    for (const auto& name : audio.outputs) {
        sinks.sinks.push_back({.name = name, .description = name});
    }
    return sinks;
}

// `wifiPowered` has three cases: empty gives the failure, false gives off and true gives on. The
// first test asks whether a value is present, not what it is.
SystemControlResult<SystemWiFiPowerSnapshot> wifiOf(const SimulatedNetworkState& network) {
    if (!network.wifiPowered) return SystemControlFailure::noWiFiInterface;
    return SystemWiFiPowerSnapshot{.power = *network.wifiPowered ? SystemWiFiPower::on : SystemWiFiPower::off,
                                   .requiresAdministrator = false,
                                   .canToggle = true};
}

}  // namespace

SimulatedSystemRoutingBackend::SimulatedSystemRoutingBackend(SimulatedSystem& system, std::string fallbackName)
    : system_(system), fallbackName_(std::move(fallbackName)) {}

SystemControlResult<SystemAudioRoutingSnapshot> SimulatedSystemRoutingBackend::start(
    SystemControlEventHandler onEvent) {
    const std::lock_guard lock(lock_);
    // Subscribed before the state is read, so a change made in between raises an event instead of
    // going unnoticed.
    changes_ = observeSection(system_, SimulatedSection::audio, std::move(onEvent));
    auto first = SoundServerRouting::snapshot(sinksOf(system_.state().audio), fallbackName_);
    active_ = std::holds_alternative<SystemAudioRoutingSnapshot>(first);
    if (!active_) changes_.reset();
    return first;
}

void SimulatedSystemRoutingBackend::stop() {
    const std::lock_guard lock(lock_);
    active_ = false;
    changes_.reset();
}

SystemControlResult<SystemAudioRoutingSnapshot> SimulatedSystemRoutingBackend::snapshot() {
    const std::lock_guard lock(lock_);
    return SoundServerRouting::snapshot(sinksOf(system_.state().audio), fallbackName_);
}

SystemControlResult<SystemAudioRoutingSnapshot> SimulatedSystemRoutingBackend::selectOutput(const std::string& id) {
    const std::lock_guard lock(lock_);
    if (!active_) return SystemControlFailure::monitoringUnavailable;
    // The id is looked up among the outputs as they are now, so one that has gone since the
    // caller's snapshot gives `outputRemoved` and nothing is written.
    const auto sink = SoundServerRouting::sinkNamed(sinksOf(system_.state().audio), id);
    if (!sink) return SystemControlFailure::outputRemoved;
    // Observers run inside this call, on this thread and with `lock_` held, so `onEvent` must not
    // call straight back into this backend. Writing the device that is already stored raises no
    // event.
    system_.update([&](SimulatedSystemState& state) { state.audio.outputDevice = *sink; });
    return SoundServerRouting::snapshot(sinksOf(system_.state().audio), fallbackName_);
}

SimulatedWiFiPowerBackend::SimulatedWiFiPowerBackend(SimulatedSystem& system) : system_(system) {}

SystemControlResult<SystemWiFiPowerSnapshot> SimulatedWiFiPowerBackend::start(SystemControlEventHandler onEvent) {
    const std::lock_guard lock(lock_);
    changes_ = observeSection(system_, SimulatedSection::network, std::move(onEvent));
    auto first = wifiOf(system_.state().network);
    active_ = std::holds_alternative<SystemWiFiPowerSnapshot>(first);
    // With the subscription dropped, an interface that appears later raises no event; start() has
    // to be called again to notice it.
    if (!active_) changes_.reset();
    return first;
}

void SimulatedWiFiPowerBackend::stop() {
    const std::lock_guard lock(lock_);
    active_ = false;
    changes_.reset();
}

SystemControlResult<SystemWiFiPowerSnapshot> SimulatedWiFiPowerBackend::snapshot() {
    const std::lock_guard lock(lock_);
    return wifiOf(system_.state().network);
}

SystemControlResult<SystemWiFiPowerSnapshot> SimulatedWiFiPowerBackend::setPower(bool on) {
    const std::lock_guard lock(lock_);
    if (!active_) return SystemControlFailure::monitoringUnavailable;
    // Without this test the write below would give an interface to a system that has none.
    if (!system_.state().network.wifiPowered) return SystemControlFailure::noWiFiInterface;
    system_.update([on](SimulatedSystemState& state) { state.network.wifiPowered = on; });
    return wifiOf(system_.state().network);
}

}  // namespace nimbrel
