/*
 * Creates the settings window on demand and connects it to its navigation, its saved frame and the
 * settings store. showSettings drives this: it selects the tab, discards a lost window, creates
 * one if needed, and brings it to the front. The window's callbacks then report back to the same
 * navigation, and closing also saves the frame and the store.
 */
#include "app/settings/SettingsWindowController.h"

#include <utility>

#include <QGuiApplication>
#include <QScreen>

#include "app/settings/SettingsRootView.h"
#include "app/settings/SettingsWindow.h"
#include "app/shell/SettingsStore.h"

namespace nimbrel {

SettingsWindowController::SettingsWindowController(StateStore& stateStore, const SettingsPaneCatalogue& panes,
                                                   std::weak_ptr<SettingsStore> settings,
                                                   const AppearanceModel& appearance,
                                                   std::optional<ObservableReader<bool>> updateAvailable)
    : stateStore_(stateStore),
      panes_(panes),
      settings_(std::move(settings)),
      appearance_(appearance),
      updateAvailable_(std::move(updateAvailable)) {}

// Defined here because the header only declares SettingsWindow, and the unique_ptr needs the
// complete type to delete it.
SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::saveShownFrame() {
    // A window that is hidden by closing has already had its frame saved by onClose.
    if (window_ && window_->isVisible()) {
        saveFrame();
    }
}

SettingsNavigation& SettingsWindowController::navigation() {
    if (!navigation_) {
        navigation_.emplace(stateStore_);
    }
    return *navigation_;
}

void SettingsWindowController::showSettings(std::optional<SettingsTab> tab) {
    if (tab) {
        // Done before the window is made, so that a new root view is built on a navigation that
        // already has the tab.
        navigation().setSearchText("");
        navigation().select(*tab);
    }
    // The lost window is freed here and not in onDestroyedElsewhere, where it would be deleted
    // from within its own callback. The exchange clears the flag, so the replacement is not
    // dropped by the next call.
    if (std::exchange(windowLost_, false)) {
        window_.reset();
    }
    if (!window_) {
        createWindow();
    }
    if (window_) {
        // show() alone keeps a minimised window minimised, so it is restored first.
        if (window_->isMinimized()) {
            window_->showNormal();
        }
        window_->show();
        window_->raise();
        window_->activateWindow();
    }
    navigation().setVisible(true);
}

void SettingsWindowController::showSetting(SettingsTab tab, const std::string& control) {
    showSettings(tab);
    // There is no window when the settings store was gone, and so nothing to reveal the control
    // in.
    if (window_) {
        window_->root().reveal(QString::fromStdString(control));
    }
}

void SettingsWindowController::createWindow() {
    // Holds the store alive while the root view is built; if it is already gone, window_ stays
    // null.
    const auto settings = settings_.lock();
    if (!settings) {
        return;
    }
    SettingsPaneEnvironment environment{
        .settings = *settings,
        .appearance = appearance_,
        .showSettings = [this](std::optional<SettingsTab> tab) { showSettings(tab); },
    };
    auto* const root = new SettingsRootView(navigation(), panes_, std::move(environment), updateAvailable_);
    window_ = std::make_unique<SettingsWindow>(root);
    window_->onClose = [this] {
        saveFrame();
        navigation().setVisible(false);
        if (const auto store = settings_.lock()) {
            store->save();
        }
    };
    window_->onDestroyedElsewhere = [this] {
        // Takes the same steps as an ordinary close, then leaves the rest to the next
        // showSettings.
        window_->onClose();
        windowLost_ = true;
    };
    window_->onMinimizedChange = [this](bool minimized) { navigation().setVisible(!minimized); };
    const QVariant frame = stateStore_.value(frameKey);
    // A missing entry, one of another type, or bytes that Qt cannot restore all lead to the
    // default size and place.
    if (frame.typeId() != QMetaType::QByteArray || !window_->restoreGeometry(frame.toByteArray())) {
        window_->resize(SettingsRootView::idealContentSize);
        if (const QScreen* const screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            // A 900 × 640 window on an available area of 1920 × 1040 at 0, 0 has its centre at
            // 959, 519 and its corner at 509, 199.
            window_->move(available.center() - QPoint(window_->width() / 2, window_->height() / 2));
        }
    }
}

void SettingsWindowController::saveFrame() {
    stateStore_.setValue(frameKey, window_->saveGeometry());
}

}  // namespace nimbrel
