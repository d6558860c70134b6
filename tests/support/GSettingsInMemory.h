#pragma once

#include <cstdlib>

namespace nimbrel::testing_support {

// GIO's settings of this test process kept in memory, not in the person's store: set before the process
// first reads a setting. The desktop's installed schemas stay the ones read.
inline void useSettingsInMemory() {
    setenv("GSETTINGS_BACKEND", "memory", 1);
}

}  // namespace nimbrel::testing_support
