#include "app/settings/WelcomeWindowController.h"

#include <optional>
#include <utility>

#include <QGuiApplication>
#include <QScreen>

#include "app/settings/WelcomeView.h"
#include "app/settings/WelcomeWindow.h"
#include "app/settings/WelcomeWindowLayoutPolicy.h"
#include "platform/screens/ScreenSpace.h"

namespace nimbrel {

namespace {

QSize qtSize(Size size) {
    return {static_cast<int>(size.width), static_cast<int>(size.height)};
}

}  // namespace

WelcomeWindowController::WelcomeWindowController(const AppearanceModel& appearance, QStringList ways)
    : appearance_(appearance), ways_(std::move(ways)) {}

WelcomeWindowController::~WelcomeWindowController() {
    if (window_) {
        window_->onClose = nullptr;
    }
}

void WelcomeWindowController::show(std::function<void()> onGetStarted, std::function<void()> onDismissed) {
    onGetStarted_ = std::move(onGetStarted);
    onDismissed_ = std::move(onDismissed);
    if (!window_) {
        createWindow();
    }
    place();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void WelcomeWindowController::createWindow() {
    auto* const view = new WelcomeView(
        appearance_, [this] { handleGetStarted(); }, ways_);
    window_ = std::make_unique<WelcomeWindow>(appearance_, view);
    window_->onClose = [this] { windowWillClose(); };
}

void WelcomeWindowController::place() {
    const QScreen* const screen = QGuiApplication::primaryScreen();
    if (!screen) {
        const Size size = WelcomeWindowLayoutPolicy::contentSize(std::nullopt);
        window_->setMinimumSize(qtSize(WelcomeWindowLayoutPolicy::minimumContentSize(size)));
        window_->resize(qtSize(size));
        return;
    }
    const ScreenSpace space = ScreenSpace::current();
    DisplaySnapshot display;
    display.frame = space.toGlobal(QRectF(screen->geometry()));
    display.visibleFrame = space.toGlobal(QRectF(screen->availableGeometry()));
    display.backingScaleFactor = screen->devicePixelRatio();
    display.isPrimary = true;
    const Rect frame = WelcomeWindowLayoutPolicy::frame(display);
    window_->setMinimumSize(qtSize(WelcomeWindowLayoutPolicy::minimumContentSize({frame.width, frame.height})));
    window_->setGeometry(space.toQtPixels(frame));
}

void WelcomeWindowController::windowWillClose() {
    onGetStarted_ = nullptr;
    if (auto dismissed = std::exchange(onDismissed_, nullptr)) {
        dismissed();
    }
}

void WelcomeWindowController::handleGetStarted() {
    auto getStarted = std::exchange(onGetStarted_, nullptr);
    if (window_) {
        window_->close();
    }
    if (getStarted) {
        getStarted();
    }
}

}  // namespace nimbrel
