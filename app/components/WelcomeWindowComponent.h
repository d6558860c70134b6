#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The welcome window, provided as WelcomeWindowPresenter. At start, when the first-run setup is due,
// it shows the welcome 0.7 s later (unless the program is shutting down by then); closing that window
// records that the welcome was seen. Its Get Started opens the settings window at Sources.
ComponentFactory welcomeWindowComponent();

}  // namespace nimbrel
