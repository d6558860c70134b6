/*
 * Copies the present readings of the hubs and the wall clock into one plain value. It subscribes
 * to nothing, so a later change shows only after another call.
 */
#include "app/expanded/LiveActivityGathering.h"

#include "app/calendar/CalendarDate.h"
#include "app/calendar/CalendarHub.h"
#include "app/sources/MediaHub.h"
#include "app/sources/TimerHub.h"
#include "core/time/WallClock.h"

namespace nimbrel::LiveActivityGathering {

LiveActivityStripInputs gather(const WallClock& wallClock, const LiveActivityHubs& hubs) {
    // Starts from the idle defaults, which stay in place for a hub that is null; both shelf counts
    // keep their 0.
    LiveActivityStripInputs inputs;
    if (hubs.media) {
        inputs.media = hubs.media->content().value();
    }
    if (hubs.timer) {
        inputs.timerPhase = hubs.timer->snapshot().value().phase;
        inputs.timerRemaining = hubs.timer->remaining().value();
    }
    if (hubs.calendar) {
        inputs.nextCalendarEvent = hubs.calendar->next().value();
    }
    inputs.now = CalendarDate::fromWallInstant(wallClock.now());
    return inputs;
}

}  // namespace nimbrel::LiveActivityGathering
