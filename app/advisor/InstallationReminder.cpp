/*
 * Fills the reminder's title, message and two button labels through the localization lookup, with
 * the English wording as its argument; the initialisers follow the order in which the fields are
 * declared.
 */
#include "app/advisor/InstallationReminder.h"

#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

InstallationReminderTexts InstallationReminderTexts::current() {
    using NimbrelLocalization::text;
    return {
        .title = text("Install Nimbrel on this computer"),
        .message = text("Nimbrel is running from outside the system's program folders. It works, but installing "
                        "it in one of them keeps start-at-login reliable across updates."),
        .primaryButtonTitle = text("OK"),
        .secondaryButtonTitle = text("Don't Show Again"),
    };
}

}  // namespace nimbrel
