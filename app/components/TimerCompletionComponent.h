#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The route of a finished countdown: the presentation gate, provided as
// TimerCompletionPresentationGate from the start, and the timer-completion coordinator, made and
// provided while wiring. The coordinator reads the alert destination and sound from the settings, posts
// the desktop notification through the LocalNotificationService, and to the island through the root's
// presentation check, the gate and the router. Shutdown stops
// it and clears the gate.
ComponentFactory timerCompletionComponent();

}  // namespace nimbrel
