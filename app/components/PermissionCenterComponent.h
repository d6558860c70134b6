#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The permission centre, provided as PermissionCenter and as the dispatcher's PermissionCenterTarget:
// notifications from the notification service, the calendars from the calendar store's access, read
// again whenever the program becomes active. Its calendar requests go to the calendar source, which
// reloads when the status changes; it fills the report's two permission lines.
ComponentFactory permissionCenterComponent();

}  // namespace nimbrel
