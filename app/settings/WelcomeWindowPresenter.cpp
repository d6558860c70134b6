#include "app/settings/WelcomeWindowPresenter.h"

#include <utility>

#include <QStringList>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/WelcomeWindowController.h"

namespace nimbrel {

namespace {

// The line looked up, then filled.
QString welcomeLine(const WelcomeWayLine& line) {
    QString text = NimbrelLocalization::text(line.key);
    if (line.argument) {
        text.replace(QStringLiteral("%@"), QString::fromStdString(*line.argument));
    }
    return text;
}

}  // namespace

WelcomeWindowPresenter::WelcomeWindowPresenter(const AppearanceModel& appearance,
                                               std::function<void(std::optional<SettingsTab>)> showSettings,
                                               std::function<WelcomeWaysInputs()> ways)
    : appearance_(appearance), showSettings_(std::move(showSettings)), ways_(std::move(ways)) {}

WelcomeWindowPresenter::~WelcomeWindowPresenter() = default;

void WelcomeWindowPresenter::showWelcome(std::function<void()> onDismissed) {
    QStringList ways;
    for (const WelcomeWayLine& line : WelcomeWaysPresentation::lines(ways_ ? ways_() : WelcomeWaysInputs{})) {
        ways.append(welcomeLine(line));
    }
    controller_ = std::make_unique<WelcomeWindowController>(appearance_, std::move(ways));
    controller_->show([showSettings = showSettings_] { showSettings(SettingsTab::sources); },
                      [this, onDismissed = std::move(onDismissed)] {
                          showing_.set(false);
                          if (onDismissed) onDismissed();
                      });
    showing_.set(true);
}

}  // namespace nimbrel
