#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/settings/WelcomeWaysPresentation.h"
#include "core/concurrency/ObservableReader.h"
#include "core/settings/SettingsTab.h"

namespace nimbrel {

class AppearanceModel;
class WelcomeWindowController;

// Shows the welcome window, each time in a new window (the one before goes with its callbacks), saying
// the ways to the island that `ways` reads at that moment: its Get Started opens the settings window at
// Sources. Main thread only.
class WelcomeWindowPresenter {
public:
    // `appearance` outlives the presenter.
    WelcomeWindowPresenter(const AppearanceModel& appearance,
                           std::function<void(std::optional<SettingsTab>)> showSettings,
                           std::function<WelcomeWaysInputs()> ways);
    ~WelcomeWindowPresenter();
    WelcomeWindowPresenter(const WelcomeWindowPresenter&) = delete;
    WelcomeWindowPresenter& operator=(const WelcomeWindowPresenter&) = delete;

    // `onDismissed` (may be empty) runs once when the window closes.
    void showWelcome(std::function<void()> onDismissed);
    // Whether the welcome window is on screen: from each showing until the window closes (it turns false
    // before `onDismissed` runs, and before Get Started opens the settings).
    ObservableReader<bool> isShowing() const { return ObservableReader(showing_); }

    // The window's controller of the last showing; none before the first.
    WelcomeWindowController* controller() const { return controller_.get(); }

private:
    const AppearanceModel& appearance_;
    std::function<void(std::optional<SettingsTab>)> showSettings_;
    std::function<WelcomeWaysInputs()> ways_;
    ObservableValue<bool> showing_{false};
    // Last: its window's callbacks write `showing_`.
    std::unique_ptr<WelcomeWindowController> controller_;
};

}  // namespace nimbrel
