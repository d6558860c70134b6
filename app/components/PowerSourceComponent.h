#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The power source over the platform's power client and the system status hub, provided as
// PowerSource. While wiring it registers with the source coordinator as a live-status source; every
// immediate settings stage and every change of the notification pause hand it the battery glance's
// settings and its automatic-cue gate (the power switch on, notifications not paused, not shutting
// down, the kind not left to the system); shutdown closes the gate. Its low-battery cue plays through
// the alert-cue player (SystemSoundService), handed over while wiring.
ComponentFactory powerSourceComponent();

}  // namespace nimbrel
