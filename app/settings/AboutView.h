#pragma once

#include <functional>

#include <QWidget>

class QAbstractButton;

namespace nimbrel {

// The About pane: the icon, the name, the version, a one-line description, "Show welcome again",
// "Check for Updates…" (only where the update check exists) and a credit line, centred.
class AboutView final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> showWelcome;
        // The user's update check; none while the program has none.
        std::function<void()> checkForUpdates;
    };

    explicit AboutView(Actions actions, QWidget* parent = nullptr);

    QAbstractButton& showWelcomeButton() const { return *showWelcome_; }
    // None without an update check.
    QAbstractButton* checkForUpdatesButton() const { return checkForUpdates_; }

private:
    Actions actions_;
    QAbstractButton* showWelcome_;
    QAbstractButton* checkForUpdates_ = nullptr;
};

}  // namespace nimbrel
