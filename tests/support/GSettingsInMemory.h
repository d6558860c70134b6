#pragma once

#include "tests/support/StartEnvironment.h"

namespace nimbrel::testing_support {

// GIO's settings of a test process whose files include this kept in memory, not in the person's store, from the
// process's start. The schemas read are the ones the system installed, wherever the process's tests point the
// data folders.
inline const StartEnvironment settingsInMemory{{"GSETTINGS_BACKEND", "memory"},
                                               {"GSETTINGS_SCHEMA_DIR", "/usr/share/glib-2.0/schemas"}};

}  // namespace nimbrel::testing_support
