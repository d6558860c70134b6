#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/shell/ActionTargets.h"
#include "app/system/SystemControlRunner.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"

namespace nimbrel {

// The state of the two system settings the island can change: which output the sound server plays to
// by default, and whether Wi-Fi is powered. All hardware work goes through the two backends, off the
// main thread on one worker per control; everything else, and every change of `audio` and `wifi`,
// happens on the main thread. Volume and mute are the volume source's, not this service's.
class SystemControlService final : public SystemControlsTarget {
public:
    SystemControlService(std::shared_ptr<SystemAudioRoutingBackend> audioBackend,
                         std::shared_ptr<SystemWiFiPowerBackend> wifiBackend, std::shared_ptr<Executor> mainExecutor,
                         std::shared_ptr<Executor> audioWorker, std::shared_ptr<Executor> wifiWorker);

    ObservableReader<SystemAudioControlState> audio() const { return ObservableReader(audio_->state()); }
    ObservableReader<SystemWiFiControlState> wifi() const { return ObservableReader(wifi_->state()); }

    // Begins monitoring both controls, each on its worker: both show loading until their backend has
    // answered. An audio failure does not keep Wi-Fi from starting. Once.
    void start();
    // Ends monitoring at once; a read or write still under way lands nowhere.
    void stop();
    // Re-reads audio, then Wi-Fi, showing loading and clearing an operation's failure; `done` runs after.
    void refresh(std::function<void()> done = {});
    void selectOutput(const std::string& id);
    void setWiFiPower(bool on);

    // --- SystemControlsTarget ---------------------------------------------------------------------------
    bool isStarted() const override { return started_; }
    std::uint64_t lifecycleGeneration() const override { return lifecycle_; }
    void refreshAudio(std::uint64_t lifecycleGeneration, bool showLoading, bool preserveOperationFailure,
                      std::function<void()> done) override;
    void refreshWiFi(std::uint64_t lifecycleGeneration, bool showLoading, bool preserveOperationFailure,
                     std::function<void()> done) override;

private:
    using AudioRunner = SystemControlRunner<SystemAudioControlRules, SystemAudioRoutingBackend>;
    using WiFiRunner = SystemControlRunner<SystemWiFiControlRules, SystemWiFiPowerBackend>;

    std::unique_ptr<AudioRunner> audio_;
    std::unique_ptr<WiFiRunner> wifi_;
    bool started_ = false;
    std::uint64_t lifecycle_ = 0;
    LifetimeGuard<SystemControlService> lifetime_{this, "SystemControlService"};
};

}  // namespace nimbrel
