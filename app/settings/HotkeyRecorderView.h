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
// "Clear", and why the last recording or registration failed. While it records, it holds the keyboard,
// so that a combination the desktop keeps for itself reaches the recorder too (and is then refused as
// taken by the hot-key service), and the pointer: a press anywhere ends the recording, and so does its
// window losing the keyboard.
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
    // So do a press anywhere while recording and the window losing the keyboard to another.
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void toggleRecording();
    void recordingChanged(bool recording);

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
