#include "app/advisor/InstallationReminder.h"

#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

InstallationReminderTexts InstallationReminderTexts::of(InstallationReminderKind kind) {
    using NimbrelLocalization::text;
    switch (kind) {
    case InstallationReminderKind::appTranslocation:
        return {
            .title = text("Move Nimbrel to Applications"),
            .message = text("Nimbrel is running from the downloaded archive, so the desktop sees it at a new temporary "
                            "location every time it starts. Permissions you grant will not be remembered, and the "
                            "app cannot start with your computer.\n\nQuit Nimbrel, drag it into Applications, and open "
                            "it from there."),
            .primaryButtonTitle = text("Open Applications Folder"),
            .secondaryButtonTitle = text("Continue Anyway"),
        };
    case InstallationReminderKind::outsideSystemPrefixes:
        break;
    }
    return {
        .title = text("Install Nimbrel on this computer"),
        .message = text("Nimbrel is running from outside the system's program folders. It works, but installing "
                        "it in one of them keeps start-at-login reliable across updates."),
        .primaryButtonTitle = text("OK"),
        .secondaryButtonTitle = text("Don't Show Again"),
    };
}

}  // namespace nimbrel
