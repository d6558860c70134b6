/*
 * Decides which parts the Now page shows and gathers what that decision needs. gather() takes a
 * snapshot of the store, clock and hubs; content() works from that snapshot alone, so equal inputs
 * give equal results, and the page can compare two results to see whether its stack still fits.
 */
#include "app/expanded/NowPagePresentation.h"

#include "app/calendar/CalendarHub.h"
#include "app/expanded/LiveActivityPresentation.h"
#include "app/shell/HUDStore.h"

namespace nimbrel {

namespace NowPagePresentation {

NowPageContent content(const NowPageInputs& inputs) {
    NowPageContent content;
    content.showsMedia = inputs.strip.media.has_value();
    // This may be true while nothing plays; the lead then stays the overview.
    content.showsDuoCard = inputs.idleContent == IdleContent::duo && inputs.calendarSourceIsUsable;
    if (inputs.strip.media) {
        content.lead = content.showsDuoCard ? NowPageLead::mediaDuoCard : NowPageLead::mediaCard;
    }
    content.showsStrip = LiveActivityPresentation::stripIsShown(inputs.strip);
    // A media event gets no row of its own.
    content.showsStatusRow = inputs.activeEvent && inputs.activeEvent->kind() != HUDKind::media;
    return content;
}

}  // namespace NowPagePresentation

namespace NowPageGathering {

NowPageInputs gather(const HUDStore& store, const WallClock& wallClock, const LiveActivityHubs& hubs) {
    return {.strip = LiveActivityGathering::gather(wallClock, hubs),
            .activeEvent = store.activeEvent().value(),
            .idleContent = store.idleContent().value(),
            .calendarSourceIsUsable = hubs.calendar && CalendarHub::showsEvents(hubs.calendar->sourceState().value())};
}

}  // namespace NowPageGathering
}  // namespace nimbrel
