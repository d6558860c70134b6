#pragma once

#include <functional>

#include <QString>

#include "platform/signals/DistributedSignalCenter.h"

namespace nimbrel {

// What the person did with the reminder: its primary or secondary button, or closing its window.
enum class InstallationReminderAction { primary, secondary, dismissed };

// The reminder's texts, looked up each time they are asked for.
struct InstallationReminderTexts {
    QString title;
    QString message;
    QString primaryButtonTitle;
    QString secondaryButtonTitle;

    static InstallationReminderTexts current();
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

    // Shows the reminder (making its window the first time, bringing it back otherwise), with the handler
    // of the person's action.
    virtual void present(ActionHandler onAction) = 0;
    // Whether the window exists and is on screen.
    virtual bool isVisible() const = 0;
    // Takes the window off the screen, keeping it; nothing when there is none.
    virtual void orderOut() = 0;
};

}  // namespace nimbrel
