/*
 * Runs the audio and Wi-Fi controls as two runners under one lifecycle number, audio first in
 * starts, stops and refreshes. Each start and stop that takes effect raises the number and hands
 * it to the runners, and a refresh names the number it belongs to. Requests go straight to the
 * runner of their control.
 */
#include "app/system/SystemControlService.h"

#include <utility>

namespace nimbrel {

SystemControlService::SystemControlService(std::shared_ptr<SystemAudioRoutingBackend> audioBackend,
                                           std::shared_ptr<SystemWiFiPowerBackend> wifiBackend,
                                           std::shared_ptr<Executor> mainExecutor,
                                           std::shared_ptr<Executor> audioWorker, std::shared_ptr<Executor> wifiWorker)
    : audio_(std::make_unique<AudioRunner>(std::move(audioBackend), mainExecutor, std::move(audioWorker))),
      wifi_(std::make_unique<WiFiRunner>(std::move(wifiBackend), mainExecutor, std::move(wifiWorker))) {}

void SystemControlService::start() {
    if (started_) return;
    started_ = true;
    // Numbers run on through stops: the first start is 1, its stop 2, the next start 3.
    const std::uint64_t lifecycle = ++lifecycle_;
    audio_->start(lifecycle);
    // An observer of the audio state may have stopped the service meanwhile.
    if (!started_ || lifecycle_ != lifecycle) return;
    wifi_->start(lifecycle);
}

void SystemControlService::stop() {
    if (!started_) return;
    // Cleared before the runners publish, so an observer called from there already finds the
    // service stopped, and a second `stop` does nothing.
    started_ = false;
    const std::uint64_t lifecycle = ++lifecycle_;
    audio_->stop(lifecycle);
    wifi_->stop(lifecycle);
}

void SystemControlService::refresh(std::function<void()> done) {
    if (!started_) {
        if (done) done();
        return;
    }
    const std::uint64_t lifecycle = lifecycle_;
    // Wi-Fi is refreshed only once audio has settled, under the number taken now, and `done`
    // passes on to that second refresh. If the service is gone by then, `done` is dropped without
    // being run.
    audio_->refresh(lifecycle, true, false, [weak = lifetime_.weak(), lifecycle, done = std::move(done)]() mutable {
        if (SystemControlService* const service = weak.get()) {
            service->wifi_->refresh(lifecycle, true, false, std::move(done));
        }
    });
}

void SystemControlService::selectOutput(const std::string& id) {
    audio_->request(id);
}

void SystemControlService::setWiFiPower(bool on) {
    wifi_->request(on);
}

void SystemControlService::refreshAudio(std::uint64_t lifecycleGeneration, bool showLoading,
                                        bool preserveOperationFailure, std::function<void()> done) {
    audio_->refresh(lifecycleGeneration, showLoading, preserveOperationFailure, std::move(done));
}

void SystemControlService::refreshWiFi(std::uint64_t lifecycleGeneration, bool showLoading,
                                       bool preserveOperationFailure, std::function<void()> done) {
    wifi_->refresh(lifecycleGeneration, showLoading, preserveOperationFailure, std::move(done));
}

}  // namespace nimbrel
