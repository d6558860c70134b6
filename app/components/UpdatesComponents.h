#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The release check, provided as UpdateChecker: its found-release callback (which names the release in
// the tray item and offers it to the announcement) and the automatic check
// (60 s after start, then whenever the schedule says, and once after every wake) begin at start; shutdown
// ends the loop, drops the callback and abandons any check.
ComponentFactory updateCheckerComponent();

// The in-app installer, provided as AppUpdateInstaller, over the update framework the client set offers
// (none on a Linux desktop: every check then fails as unconfigured). Wiring lets it show windows only
// while the root is not shutting down and the session is on the console with its screen not known to be
// locked, has it save the settings before an install, provides the person's check with what the menu
// reads of it as StatusItemUpdates, and adds the Updates pane; shutdown stops it.
ComponentFactory updateInstallerComponent();

// The announcement of a found release on the island, made while wiring with its presentation check, mode
// observer and presentation observer on the island store, and offered the known release again whenever a
// notification pause ends; shutdown stops and drops it.
ComponentFactory updateAnnouncementComponent();

}  // namespace nimbrel
