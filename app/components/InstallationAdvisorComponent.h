#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The installation advisor, with its window, over where the program lies, the session's lock signals and
// reading from the client set's signal centre, the workspace's session and wake events, and the user
// default "installation.locationWarningDismissed". It starts near the end of start-up and stops at
// shutdown; it fills the report's system lock state.
ComponentFactory installationAdvisorComponent();

}  // namespace nimbrel
