#include "app/system/CustomTimerModel.h"

#include "app/shell/ActionDispatcher.h"
#include "app/system/TimerDurationEditorPolicy.h"

namespace nimbrel {

void CustomTimerModel::start() {
    // The dispatcher starts it only while timer actions are available.
    dispatcher_.perform(
        {.kind = HUDActionKind::timerStart(TimerDurationEditorPolicy::startDuration(minutes_.value()))});
    presented_.set(false);
}

}  // namespace nimbrel
