/*
 * Decides which chips exist, what they say and which one is lit, without touching a widget. The
 * strip's inputs are reduced to the policy's few facts, and the policy returns the kinds in order.
 * chips() then joins each kind with its label and the highlight. The meeting fact and the meeting
 * label use the same imminence rule, so the two agree for the same inputs.
 */
#include "app/expanded/LiveActivityPresentation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/design/DesignTokens.h"
#include "app/design/DurationFormatting.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "app/expanded/ImminentMeetingPolicy.h"

namespace nimbrel::LiveActivityPresentation {
namespace {

using NimbrelLocalization::text;

// The shelf's count, held at the largest int rather than wrapping.
int shelfCount(const LiveActivityStripInputs& inputs) {
    // Widened before adding, because two large int counts could overflow as int.
    const long long sum = static_cast<long long>(inputs.shelfFileCount) + inputs.clipboardEntryCount;
    // A sum of 2147483648 is held at 2147483647, and a negative sum at 0.
    return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

QString meetingLabel(const LiveActivityStripInputs& inputs) {
    const auto meeting = ImminentMeetingPolicy::imminentMeeting(inputs.nextCalendarEvent, inputs.now);
    if (!meeting) return text("Meeting");
    const double secondsAway = meeting->startDate.secondsSinceReferenceDate - inputs.now.secondsSinceReferenceDate;
    // An imminent meeting starts at most 15 minutes away, so the whole minutes always fit.
    const double minutes = std::ceil(secondsAway / 60);
    // Written as a negation so that a value that is not a number also ends here and never reaches
    // the integer cast.
    if (!(minutes >= 1)) return text("Meeting now");
    return localizedFormat("Meeting in %d min", static_cast<std::int64_t>(minutes));
}

}  // namespace

LiveActivityInputs policyInputs(const LiveActivityStripInputs& inputs) {
    const auto phase = inputs.timerPhase;
    return {
        .hasMedia = inputs.media.has_value(),
        .timerIsActive = phase == TimerSnapshot::Phase::running || phase == TimerSnapshot::Phase::paused,
        .hasImminentMeeting = ImminentMeetingPolicy::imminentMeeting(inputs.nextCalendarEvent, inputs.now).has_value(),
        .shelfItemCount = shelfCount(inputs)};
}

std::vector<LiveActivityKind> kinds(const LiveActivityStripInputs& inputs) {
    return LiveActivityPolicy::orderedKinds(policyInputs(inputs));
}

bool stripIsShown(const LiveActivityStripInputs& inputs) {
    // A meeting and a timer without media do not show the strip, nor does media alone.
    return inputs.media && kinds(inputs).size() >= 2;
}

QString label(LiveActivityKind kind, const LiveActivityStripInputs& inputs) {
    switch (kind) {
    case LiveActivityKind::meeting:
        return meetingLabel(inputs);
    case LiveActivityKind::timer:
        // Falls back on the plain name only when there is no remaining time to format.
        return inputs.timerRemaining ? DurationFormatting::clock(*inputs.timerRemaining) : text("Timer");
    case LiveActivityKind::media:
        return inputs.media ? QString::fromStdString(inputs.media->title) : text("Now Playing");
    case LiveActivityKind::shelf:
        // Two files and one clipboard entry read "Shelf · 3".
        return text("Shelf") + QStringLiteral(" \u00B7 ") + QString::number(shelfCount(inputs));
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new kind is left out.
    return {};
}

QString symbol(LiveActivityKind kind) {
    switch (kind) {
    case LiveActivityKind::meeting:
        return "video.fill";
    case LiveActivityKind::timer:
        return "timer";
    case LiveActivityKind::media:
        return "waveform";
    case LiveActivityKind::shelf:
        return "tray.full.fill";
    }
    return {};
}

RGBAColor tint(LiveActivityKind kind, const RGBAColor& accent) {
    switch (kind) {
    case LiveActivityKind::meeting:
    case LiveActivityKind::timer:
        return DesignTokens::tintTimer;
    case LiveActivityKind::media:
        return accent;
    case LiveActivityKind::shelf:
        return DesignTokens::textSecondary;
    }
    return DesignTokens::textSecondary;
}

std::optional<LiveActivityKind> highlighted(const LiveActivityStripInputs& inputs,
                                            std::optional<LiveActivityKind> selected) {
    const std::vector<LiveActivityKind> present = kinds(inputs);
    // A choice whose chip has gone is passed over, not cleared: if the timer was chosen and ends,
    // media is lit while it plays.
    if (selected && std::find(present.begin(), present.end(), *selected) != present.end()) return selected;
    if (inputs.media) return LiveActivityKind::media;
    return std::nullopt;
}

std::vector<LiveActivityChipContent> chips(const LiveActivityStripInputs& inputs,
                                           std::optional<LiveActivityKind> selected) {
    // Worked out once for the whole row; when it is empty it equals no kind, so no chip is lit.
    const std::optional<LiveActivityKind> lit = highlighted(inputs, selected);
    std::vector<LiveActivityChipContent> result;
    for (const LiveActivityKind kind : kinds(inputs))
        result.push_back({kind, label(kind, inputs), lit == kind});
    return result;
}

}  // namespace nimbrel::LiveActivityPresentation
