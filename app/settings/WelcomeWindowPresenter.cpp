#include "app/settings/WelcomeWindowPresenter.h"

#include <utility>

#include "app/settings/WelcomeWindowController.h"

namespace nimbrel {

WelcomeWindowPresenter::WelcomeWindowPresenter(const AppearanceModel& appearance,
                                               std::function<void(std::optional<SettingsTab>)> showSettings)
    : appearance_(appearance), showSettings_(std::move(showSettings)) {}

WelcomeWindowPresenter::~WelcomeWindowPresenter() = default;

void WelcomeWindowPresenter::showWelcome(std::function<void()> onDismissed) {
    controller_ = std::make_unique<WelcomeWindowController>(appearance_);
    controller_->show([showSettings = showSettings_] { showSettings(SettingsTab::sources); }, std::move(onDismissed));
}

}  // namespace nimbrel
