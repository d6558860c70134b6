#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The timed pause of island notifications on the program's clock, provided as NotificationPauseModel;
// it stops, pause and all, at shutdown.
ComponentFactory notificationPauseComponent();

}  // namespace nimbrel
