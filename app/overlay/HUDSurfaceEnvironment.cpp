/*
 * Gathers the compact signal's inputs from the store and whichever hubs exist. A missing hub
 * leaves its flags false, so an idle choice that depends on it gives no signal.
 */
#include "app/overlay/HUDSurfaceEnvironment.h"

#include "app/shell/HUDStore.h"
#include "app/sources/MediaHub.h"
#include "app/sources/TimerHub.h"

namespace nimbrel {

CompactSignalInputs compactSignalInputs(const HUDSurfaceEnvironment& environment) {
    CompactSignalInputs inputs{.idleContent = environment.views.store.idleContent().value()};
    if (const TimerHub* timers = environment.views.timerHub) {
        // Any phase other than running leaves the flag false.
        inputs.timerIsRunning = timers->snapshot().value().phase == TimerSnapshot::Phase::running;
    }
    if (const MediaHub* media = environment.views.mediaHub) {
        inputs.mediaIsPresent = media->content().value().has_value();
        inputs.mediaIsSuppressedBySourceApp = media->isSuppressedBySourceApp().value();
    }
    return inputs;
}

}  // namespace nimbrel
