#include "tests/app/lock/LockWidgetFixture.h"

#include <stdexcept>

#include "tests/support/QtApplication.h"

namespace nimbrel::testing_support {

MediaContent playingTrack(std::string trackKey) {
    return {.provider = MediaContent::Provider::spotify,
            .state = MediaContent::PlayerState::playing,
            .title = "Harbour Lights",
            .artist = "The Quays",
            .positionSeconds = 95,
            .durationSeconds = 200,
            .trackKey = std::move(trackKey),
            .shuffleEnabled = false};
}

LockWidgetParts::LockWidgetParts() {
    qtApplication();
    sounds.setEnabled(true);
}

std::unique_ptr<LockScreenWidgetController> LockWidgetParts::startWidget(DistributedSignalCenter& signals) {
    auto controller = std::make_unique<LockScreenWidgetController>(
        LockScreenWidgetServices{.signals = signals,
                                 .hubs = {.media = media, .timer = timer, .calendar = calendar},
                                 .sounds = sounds,
                                 .appearance = appearance,
                                 .panels = panels,
                                 .wallClock = wallClock,
                                 .clock = clock,
                                 .mainExecutor = mainExecutor,
                                 .screenFrame =
                                     [] {
                                         return std::optional(Rect{0, 0, 1440, 900});
                                     },
                                 .perform = [this](const HUDActionKind& action) { performed.push_back(action); }});
    controller->setEnabled(true);
    controller->start();
    return controller;
}

LockWidgetFixture::LockWidgetFixture() : controller(startWidget(signals)) {}

LockWidgetFixture::~LockWidgetFixture() {
    controller.reset();
}

void LockWidgetFixture::send(DistributedSignal signal) {
    signals.send(signal);
    mainExecutor.runUntilIdle();
}

void LockWidgetFixture::advance(Duration delta) {
    wallClock.advance(delta);
    clock.advance(delta);
    mainExecutor.runUntilIdle();
}

OverlayPanelRecord& LockWidgetFixture::panel() const {
    if (panels.panels.empty()) throw std::logic_error("no panel was built");
    return *panels.panels.back();
}

std::vector<std::string> LockWidgetFixture::playedCues() const {
    std::vector<std::string> played;
    for (const std::string& call : cues.calls) {
        if (call.starts_with("play")) played.push_back(call);
    }
    return played;
}

}  // namespace nimbrel::testing_support
