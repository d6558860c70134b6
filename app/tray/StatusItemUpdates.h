#pragma once

#include "app/tray/StatusMenuPresentation.h"

namespace nimbrel {

// What the tray item reads of the release check and the installer, and the check it starts. The
// application-update component provides it; without one the menu offers no check.
class StatusItemUpdates {
public:
    virtual ~StatusItemUpdates() = default;

    virtual StatusMenuUpdateInputs menuInputs() const = 0;
    // The check the person asks for: the update window where it may be shown, then the installer's check.
    virtual void checkForUpdatesByUser() = 0;
};

}  // namespace nimbrel
