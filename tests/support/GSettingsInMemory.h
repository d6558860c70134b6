#pragma once

#include <cstdlib>

namespace nimbrel::testing_support {

// GIO's settings of this test process kept in memory, not in the person's store: set before the process
// first reads a setting. The schemas read are the ones the system installed, wherever other tests of the
// same process point the data folders.
inline void useSettingsInMemory() {
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("GSETTINGS_SCHEMA_DIR", "/usr/share/glib-2.0/schemas", 1);
}

}  // namespace nimbrel::testing_support
