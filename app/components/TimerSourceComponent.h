#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The countdown timer source over the timer file, provided as TimerSource, as the dispatcher's
// TimerActionTarget (its actions run only while the root's timerActionsAvailable holds) and as the
// TimerSourceReader of the root's checks. While wiring it registers with the source coordinator and
// hands each timer that runs out to the timer-completion coordinator, while timer actions are
// available, with a test that holds as long as that finish is the timer's latest; whenever the timer
// stops running or being paused, it withdraws the countdown's events from the router.
ComponentFactory timerSourceComponent();

// The timer file, provided as TimerPersistence; at shutdown it waits for its last save or clear.
ComponentFactory timerPersistenceComponent();

}  // namespace nimbrel
