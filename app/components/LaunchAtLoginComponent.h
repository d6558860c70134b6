#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// Starting at login, provided as LaunchAtLoginService: the autostart entry follows the settings' wish each
// time the settings are applied, and the report shows what the desktop says of it.
ComponentFactory launchAtLoginComponent();

}  // namespace nimbrel
