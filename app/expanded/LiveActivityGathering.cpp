#include "app/expanded/LiveActivityGathering.h"

#include "app/calendar/CalendarDate.h"
#include "app/shell/HUDStore.h"
#include "app/sources/MediaHub.h"
#include "core/time/WallClock.h"

namespace nimbrel::LiveActivityGathering {

LiveActivityStripInputs gather(const HUDStore& store, const WallClock& wallClock, const MediaHub* mediaHub) {
    LiveActivityStripInputs inputs;
    if (mediaHub) {
        inputs.media = mediaHub->content().value();
    }
    const std::optional<HUDEvent>& presented = store.activeEvent().value();
    inputs.nowShowsMedia = inputs.media.has_value() || (presented && presented->kind() == HUDKind::media);
    inputs.now = CalendarDate::fromWallInstant(wallClock.now());
    return inputs;
}

}  // namespace nimbrel::LiveActivityGathering
