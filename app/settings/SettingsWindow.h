#pragma once

#include <functional>

#include <QWidget>

#include "platform/x11/X11WindowDestroyWatch.h"

namespace nimbrel {

class SettingsRootView;

// The settings window: an ordinary top-level window around the root view. Ctrl+F (exactly Ctrl) puts
// the keyboard focus in the search field; Escape (alone) that no control takes closes the window, as
// from an empty search field or a switch. It tells its owner when it closes (it is only hidden, and
// shown again later), when it is minimised or restored, and when another program destroyed its native
// window (it cannot be shown again then).
class SettingsWindow final : public QWidget {
    Q_OBJECT

public:
    // Takes the root view as its content.
    explicit SettingsWindow(SettingsRootView* root);

    SettingsRootView& root() const { return *root_; }

    std::function<void()> onClose;
    std::function<void(bool minimized)> onMinimizedChange;
    std::function<void()> onDestroyedElsewhere;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SettingsRootView* root_;
    X11WindowDestroyWatch destroyWatch_;
};

}  // namespace nimbrel
