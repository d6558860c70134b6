#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "platform/signals/DistributedSignalCenter.h"

namespace nimbrel {

// The two reminders: a program run from a randomised temporary copy, and one lying outside the
// applications.
enum class InstallationReminderKind { appTranslocation, outsideSystemPrefixes };

// What the person did with the reminder: its primary or secondary button, or closing its window.
enum class InstallationReminderAction { primary, secondary, dismissed };

// A reminder's texts, looked up each time they are asked for.
struct InstallationReminderTexts {
    QString title;
    QString message;
    QString primaryButtonTitle;
    std::optional<QString> secondaryButtonTitle;

    static InstallationReminderTexts of(InstallationReminderKind kind);
};

// Only a session on the console whose screen is known to be unlocked is safe to show a window on.
inline bool isSafeForReminder(const SessionLockReading& session) {
    return session.isOnConsole == true && session.isScreenLocked == false;
}

// What the advisor needs of the reminder's window.
class InstallationReminderPresenting {
public:
    using ActionHandler = std::function<void(InstallationReminderAction)>;

    virtual ~InstallationReminderPresenting() = default;

    // Shows the reminder of `kind` (making its window the first time, bringing it back otherwise), with
    // the handler of the person's action.
    virtual void present(InstallationReminderKind kind, ActionHandler onAction) = 0;
    // Whether the window exists and is on screen.
    virtual bool isVisible() const = 0;
    // Takes the window off the screen, keeping it; nothing when there is none.
    virtual void orderOut() = 0;
};

}  // namespace nimbrel
