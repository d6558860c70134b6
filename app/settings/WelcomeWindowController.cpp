#include "app/settings/WelcomeWindowController.h"

#include <optional>
#include <utility>

#include <QGuiApplication>
#include <QScreen>

#include "app/settings/WelcomeView.h"
#include "app/settings/WelcomeWindow.h"
#include "app/settings/WelcomeWindowLayoutPolicy.h"

namespace nimbrel {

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
    if (const QScreen* const screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        window_->move(available.center() - QPoint(window_->width() / 2, window_->height() / 2));
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void WelcomeWindowController::createWindow() {
    const QScreen* const screen = QGuiApplication::primaryScreen();
    const QSizeF size = WelcomeWindowLayoutPolicy::contentSize(
        screen ? std::optional<QSizeF>(screen->availableGeometry().size()) : std::nullopt);
    auto* const view = new WelcomeView(
        appearance_, [this] { handleGetStarted(); }, ways_);
    window_ = std::make_unique<WelcomeWindow>(appearance_, view);
    window_->onClose = [this] { windowWillClose(); };
    window_->setMinimumSize(WelcomeWindowLayoutPolicy::minimumContentSize(size).toSize());
    window_->resize(size.toSize());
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
