#pragma once

#include "app/tray/StatusMenuPresentation.h"

namespace nimbrel {

class AppEnvironment;

// What the menu's changing items read of the program at the moment the menu opens.
StatusMenuInputs gatherStatusMenuInputs(AppEnvironment& root);

}  // namespace nimbrel
