#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The Focus source: follows the Focus store, or the public Focus status, keeps the hub's Focus field
// current and announces each change. Provided as FocusSource; registered with the source coordinator,
// which runs it while Focus notifications are wanted. Like the power source it takes its glance's settings
// and the automatic-cue gate of its kind (AutomaticCueGate), and its sleep cue plays through the alert-cue
// player handed over while wiring.
ComponentFactory focusSourceComponent();

}  // namespace nimbrel
