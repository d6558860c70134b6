#pragma once

#include <memory>

#include <QWidget>

#include "app/advisor/InstallationReminder.h"

namespace nimbrel {

// The reminder's window: an ordinary titled window 500 points wide, as tall as its contents need, with
// the warning symbol, the reminder's title and message, and its buttons under them (the primary one
// answers Return). It is made on the first
// presentation and kept; closing it with its close button counts as dismissing the reminder. Main
// thread only.
class InstallationReminderWindowPresenter final : public InstallationReminderPresenting {
public:
    InstallationReminderWindowPresenter();
    ~InstallationReminderWindowPresenter() override;

    void present(ActionHandler onAction) override;
    bool isVisible() const override;
    void orderOut() override;

    // The window once made; none before the first presentation.
    QWidget* window() const;

private:
    class ReminderWindow;

    std::unique_ptr<ReminderWindow> window_;
};

}  // namespace nimbrel
