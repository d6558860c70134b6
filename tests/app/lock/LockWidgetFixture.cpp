/*
 * Builds the lock-screen widget over fakes and recorders and gives the tests small steps to drive
 * it. startWidget hands the controller the parts and callbacks into them, then switches it on and
 * starts it. After that a test changes an input, such as a signal, the clocks or the screen frame,
 * and drains the main executor so that posted work has run before the panels, cues or actions are
 * looked at.
 */
#include "tests/app/lock/LockWidgetFixture.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QMouseEvent>

#include "tests/support/QtApplication.h"

namespace nimbrel::testing_support {

void sendMouse(QWidget& widget, QEvent::Type type, const QPointF& position) {
    // Qt reports the buttons still down after the event: a release leaves none, while a press or a
    // move here has the left one held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // A move is caused by no button, so the left button appears only among the held ones.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget.mapToGlobal(position), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void click(QWidget& widget, const QPointF& position) {
    sendMouse(widget, QEvent::MouseButtonPress, position);
    sendMouse(widget, QEvent::MouseButtonRelease, position);
}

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

std::unique_ptr<LockScreenWidgetController> LockWidgetParts::startWidget(DistributedSignalCenter& signals,
                                                                         OverlayPanelClient* panelClient) {
    // The callbacks capture this, so the parts must stay in place and outlive the controller.
    auto controller = std::make_unique<LockScreenWidgetController>(
        LockScreenWidgetServices{.signals = signals,
                                 .workspace = workspace,
                                 .observeScreens = [this](std::function<void()> observer) -> std::shared_ptr<void> {
                                     return std::make_shared<Subscription>(screens.add(std::move(observer)));
                                 },
                                 .hubs = hubs(),
                                 .sounds = sounds,
                                 .appearance = appearance,
                                 .panels = panelClient ? *panelClient : panels,
                                 .wallClock = wallClock,
                                 .clock = clock,
                                 .frames = frames,
                                 .mainExecutor = mainExecutor,
                                 .fileWriter = writer,
                                 .stateDirectory = storage / "Nimbrel",
                                 .screenFrame = [this] { return std::optional(screen); },
                                 .perform = [this](const HUDActionKind& action) { performed.push_back(action); }});
    controller->setEnabled(true);
    controller->start();
    return controller;
}

// signals is declared before controller in the class, so it is already built when startWidget
// takes it.
LockWidgetFixture::LockWidgetFixture() : controller(startWidget(signals)) {}

LockWidgetFixture::~LockWidgetFixture() {
    controller.reset();
}

void LockWidgetFixture::send(DistributedSignal signal) {
    signals.send(signal);
    mainExecutor.runUntilIdle();
}

void LockWidgetFixture::advance(Duration delta) {
    // Both clocks move by the same amount before the executor runs, so due work sees them in step.
    wallClock.advance(delta);
    clock.advance(delta);
    mainExecutor.runUntilIdle();
}

void LockWidgetFixture::moveScreen(const Rect& frame) {
    // The frame is stored before the observers hear of it, because the controller's screenFrame
    // callback reads this field when called.
    screen = frame;
    screens.notify();
    mainExecutor.runUntilIdle();
}

OverlayPanelRecord& LockWidgetFixture::panel() const {
    // back() on an empty vector is undefined, so a test that looks too early gets an exception
    // instead.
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
