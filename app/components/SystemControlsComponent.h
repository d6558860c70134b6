#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The system control service over the audio output and Wi-Fi power backends of the run, provided as
// itself and as the dispatcher's system-controls target; started unless in safe mode, stopped at
// shutdown.
ComponentFactory systemControlsComponent();

}  // namespace nimbrel
