/*
 * Runs a recording that lasts for a single key press. begin() installs the monitor, handle()
 * judges the press that arrives, and end() removes the monitor again. Views follow along through
 * the two observable values.
 */
#include "app/settings/HotkeyRecorderModel.h"

namespace nimbrel {

HotkeyRecorderModel::HotkeyRecorderModel(KeyDownMonitorInstaller installMonitor)
    : installMonitor_(std::move(installMonitor)) {}

void HotkeyRecorderModel::begin() {
    if (monitor_) return;
    isRecording_.set(true);
    errorText_.set(std::nullopt);
    // The handler holds only a weak reference, so a press delivered after the model is gone does
    // nothing.
    monitor_ = installMonitor_([weakSelf = lifetime_.weak()](const HotKeyPress& press) {
        if (const auto self = weakSelf.get()) self->handle(press);
    });
}

void HotkeyRecorderModel::end() {
    isRecording_.set(false);
    monitor_.reset();
}

void HotkeyRecorderModel::handle(const HotKeyPress& press) {
    if (press.takenByAnotherProgram) {
        // An absent key code also compares unequal to Escape, so unknown keys take this branch and
        // get the registration error.
        errorText_.set(message(HotKeyError::conflict()));
    } else if (press.keyCode != escapeKeyCode) {
        // A key without a code in the table cannot be registered: the desktop is never asked.
        const std::optional<HotKeyError> error =
            press.keyCode ? (commit_ ? commit_(HotKeyCombination{*press.keyCode, press.modifiers}) : std::nullopt)
                          : std::optional(HotKeyError::registrationFailed(0));
        if (error) errorText_.set(message(*error));
    }
    // A refused press ends the recording too; its error text stays until the next begin().
    end();
}

std::string_view HotkeyRecorderModel::message(const HotKeyError& error) {
    switch (error.kind) {
    case HotKeyError::Kind::conflict:
        return "That combination is already taken by another app or the system.";
    case HotKeyError::Kind::reserved:
        return "That combination is reserved. Use at least Ctrl, Alt or Super plus a key.";
    case HotKeyError::Kind::unavailable:
        return "Global shortcuts are not available on this desktop.";
    case HotKeyError::Kind::registrationFailed:
        break;
    }
    return "Could not register the shortcut. The previous one was kept.";
}

}  // namespace nimbrel
