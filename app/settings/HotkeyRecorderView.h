#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/settings/HotkeyRecorderModel.h"
#include "app/shell/SettingsBinding.h"
#include "core/concurrency/Subscription.h"

class QLabel;
class QPushButton;

namespace nimbrel {

// What the settings window may do with the global hot key.
struct HotKeyControl {
    // Registers the combination (none removes it) and stores it in the settings only when that succeeds.
    std::function<std::optional<HotKeyError>(const std::optional<HotKeyCombination>& combination)> setHotkey;
    // Why the stored combination could not be registered when the settings were applied, if it could not.
    std::function<std::optional<HotKeyError>()> failure;
};

// The "Global shortcut" block: the stored combination, "Change" to record a new one from one key press,
// "Clear", and why the last recording or registration failed. It records the keys its window receives
// and holds nothing of the desktop: a combination another program keeps for itself (the window manager's
// bindings) ends the recording as taken, and so does its window losing the keyboard.
class HotkeyRecorderView : public QWidget {
public:
    HotkeyRecorderView(SettingsBinding<std::optional<HotKeyCombination>> hotkey, HotKeyControl control,
                       KeyDownMonitorInstaller installMonitor, QWidget* parent = nullptr);
    ~HotkeyRecorderView() override;

    // Shows the stored combination and the messages again.
    void refresh();
    const HotkeyRecorderModel& model() const { return *model_; }

protected:
    // Leaving the pane or closing the window ends a recording.
    void hideEvent(QHideEvent* event) override;
    // So does the window losing the keyboard to another.
    void changeEvent(QEvent* event) override;

private:
    void toggleRecording();

    SettingsBinding<std::optional<HotKeyCombination>> hotkey_;
    HotKeyControl control_;
    std::shared_ptr<HotkeyRecorderModel> model_;
    QLabel* display_;
    QPushButton* change_;
    QPushButton* clear_;
    QLabel* message_;
    Subscription recordingObservation_;
    Subscription errorObservation_;
};

}  // namespace nimbrel
