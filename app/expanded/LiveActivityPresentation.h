#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "app/design/LiveActivityKind.h"
#include "app/design/LiveActivityPolicy.h"
#include "app/expanded/LiveActivityStripInputs.h"
#include "core/appearance/RGBAColor.h"

namespace nimbrel {

// One chip of the strip as it is drawn.
struct LiveActivityChipContent {
    LiveActivityKind kind;
    QString label;
    bool selected = false;

    bool operator==(const LiveActivityChipContent&) const = default;
};

// What the live-activity chips show, decided from plain inputs. The compact ribbon names its meeting
// and timer the same way.
namespace LiveActivityPresentation {

// The policy's facts from the strip's inputs: a timer counts while running or paused, the meeting by
// ImminentMeetingPolicy, the shelf as its files plus its clipboard entries.
LiveActivityInputs policyInputs(const LiveActivityStripInputs& inputs);
// The chips in their fixed order.
std::vector<LiveActivityKind> kinds(const LiveActivityStripInputs& inputs);
// The Now page shows the strip while it shows media and at least two chips exist.
bool stripIsShown(const LiveActivityStripInputs& inputs);

// The text of a chip: the meeting's minutes until it starts ("Meeting now" below one), the timer's
// clock, the track's title (even empty), and the shelf's count, each with a plain name to fall back on.
QString label(LiveActivityKind kind, const LiveActivityStripInputs& inputs);
QString symbol(LiveActivityKind kind);
// The media chip takes `accent`, the others a fixed colour.
RGBAColor tint(LiveActivityKind kind, const RGBAColor& accent);

// The chip the user chose while it is still in the strip; otherwise media while the Now page shows
// media; otherwise none.
std::optional<LiveActivityKind> highlighted(const LiveActivityStripInputs& inputs,
                                            std::optional<LiveActivityKind> selected);
// Every chip with its text and whether it is highlighted.
std::vector<LiveActivityChipContent> chips(const LiveActivityStripInputs& inputs,
                                           std::optional<LiveActivityKind> selected);

}  // namespace LiveActivityPresentation
}  // namespace nimbrel
