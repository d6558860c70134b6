#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The timer-finished notification's service over the notification server the client set gives, provided
// as LocalNotificationService; it follows the server's events from start to shutdown.
ComponentFactory notificationServiceComponent();

}  // namespace nimbrel
