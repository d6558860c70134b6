#pragma once

#include <optional>

#include "app/expanded/LiveActivityGathering.h"
#include "core/events/HUDEvent.h"
#include "core/settings/SettingsEnumerations.h"

namespace nimbrel {

class HUDStore;
class WallClock;

// What the Now page reads, gathered in one place (NowPageGathering).
struct NowPageInputs {
    // The live-activity strip's inputs: what is live now, the media hub's track among it.
    LiveActivityStripInputs strip{};
    std::optional<HUDEvent> activeEvent{};
    IdleContent idleContent = IdleContent::nothing;
    // The calendar hub's source is loading, active or empty (not disabled, waiting for permission or
    // denied).
    bool calendarSourceIsUsable = false;
};

// What leads the Now page's stack.
enum class NowPageLead {
    // The media hub's content as the full media card, or beside the calendar as the duo card. The hub
    // alone tells what plays: a media event that is still presented (one the island opened on stays
    // until it closes) may name a track whose player has gone.
    mediaCard,
    mediaDuoCard,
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

// The Now page's inputs from the HUD store, the wall clock and the hubs (nothing plays without a media
// hub; without a calendar hub the calendar's source is not usable).
NowPageInputs gather(const HUDStore& store, const WallClock& wallClock, const LiveActivityHubs& hubs);

}  // namespace NowPageGathering
}  // namespace nimbrel
