#pragma once

#include <optional>

#include "app/expanded/LiveActivityStripInputs.h"
#include "core/events/HUDEvent.h"
#include "core/settings/SettingsEnumerations.h"

namespace nimbrel {

class CalendarHub;
class HUDStore;
class MediaHub;
class WallClock;

// What the Now page reads, gathered in one place (NowPageGathering).
struct NowPageInputs {
    // The live-activity strip's inputs: the media hub's content and whether the page shows media.
    LiveActivityStripInputs strip{};
    std::optional<HUDEvent> activeEvent{};
    IdleContent idleContent = IdleContent::nothing;
    // The calendar hub's source is loading, active or empty (not disabled, waiting for permission or
    // denied).
    bool calendarSourceIsUsable = false;
};

// What leads the Now page's stack.
enum class NowPageLead {
    // The media hub's content as the full media card, or beside the calendar as the duo card.
    mediaCard,
    mediaDuoCard,
    // The presented media event's content as the full media card.
    eventMediaCard,
    // The overview of the Now page when nothing plays.
    overview,
};

// The children of the Now page's stack and how the page is laid out.
struct NowPageContent {
    NowPageLead lead = NowPageLead::overview;
    // The live-activity strip follows the lead.
    bool showsStrip = false;
    // The presented event's transient status row comes last.
    bool showsStatusRow = false;
    // Media pages take the media paddings; every other Now page is a utility page.
    bool showsMedia = false;
    bool showsDuoCard = false;

    bool operator==(const NowPageContent&) const = default;
};

namespace NowPagePresentation {

NowPageContent content(const NowPageInputs& inputs);

}  // namespace NowPagePresentation

namespace NowPageGathering {

// The Now page's inputs from the HUD store, the wall clock, the media hub (nothing plays without one)
// and the calendar hub (without one the calendar's source is not usable).
NowPageInputs gather(const HUDStore& store, const WallClock& wallClock, const MediaHub* mediaHub,
                     const CalendarHub* calendarHub);

}  // namespace NowPageGathering
}  // namespace nimbrel
