/*
 * Turns one gathered set of inputs into what the compact ribbon shows and says. The inputs are
 * reduced to a few facts for the policy, which is asked for the leading and trailing wing
 * separately. The texts and summaries then go back to the inputs for the words of a chosen wing.
 * No state is kept between calls, so wings, texts and summaries agree only when a caller passes
 * the same inputs to all of them. The geometry at the end depends on the frames and heights alone.
 */
#include "app/overlay/CompactRibbonPresentation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QStringList>

#include "app/design/DurationFormatting.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/RoundedNumber.h"
#include "app/expanded/ImminentMeetingPolicy.h"
#include "app/overlay/LocalDateTime.h"
#include "core/display/WindowFrameCalculator.h"

namespace nimbrel::CompactRibbonPresentation {
namespace {

using NimbrelLocalization::text;

// "head: a, b" (or with another separator after the head) of the parts that are not empty; the head
// alone when none is, so a missing part never leaves a dangling separator.
QString headed(const QString& head, const QStringList& parts, const QString& afterHead = QStringLiteral(": ")) {
    QStringList present;
    for (const QString& part : parts) {
        if (!part.isEmpty()) present << part;
    }
    // With the default separator, a title "A" and an empty artist give "head: A", and two empty
    // parts give "head".
    return present.isEmpty() ? head : head + afterHead + present.join(QStringLiteral(", "));
}

}  // namespace

IdleWingInputs wingInputs(const CompactRibbonInputs& inputs) {
    // Suppression by the source app clears hasMedia but not mediaIsPlaying, so the two can differ
    // for a player that is hidden while it plays.
    return IdleWingInputs{
        .idleContent = inputs.idleContent,
        .hasMedia = inputs.media.has_value() && !inputs.isSuppressedBySourceApp,
        .mediaIsPlaying = inputs.media.has_value() && inputs.media->state == MediaContent::PlayerState::playing,
        .timerIsRunning = inputs.timerPhase == TimerSnapshot::Phase::running,
        .hasImminentMeeting = imminentMeeting(inputs).has_value(),
    };
}

IdleWingContent leadingWing(const CompactRibbonInputs& inputs) {
    return LiveActivityPolicy::leadingWing(wingInputs(inputs));
}

IdleWingContent trailingWing(const CompactRibbonInputs& inputs) {
    return LiveActivityPolicy::trailingWing(wingInputs(inputs));
}

std::optional<CalendarContent> imminentMeeting(const CompactRibbonInputs& inputs) {
    return ImminentMeetingPolicy::imminentMeeting(inputs.nextCalendarEvent, inputs.now);
}

QString timerText(const CompactRibbonInputs& inputs) {
    return inputs.timerRemaining ? DurationFormatting::clock(*inputs.timerRemaining) : QString();
}

QString meetingStatusText(const CompactRibbonInputs& inputs) {
    const std::optional<CalendarContent> meeting = imminentMeeting(inputs);
    const double seconds = meeting ? meeting->startDate.secondsSinceReferenceDate - inputs.now.secondsSinceReferenceDate
                                   : 0;
    // Any started minute counts as a whole one: 61 s gives 2, 60 s and 30 s both give 1. Zero, and
    // so "now", is left for a meeting that starts at this moment or has started, and for inputs
    // without an imminent meeting.
    const int minutes = roundedWithin(std::ceil(seconds / 60), 0, std::numeric_limits<int>::max());
    if (minutes >= 1) return QString::number(minutes) + QChar(0x2032);
    return text("now");
}

std::optional<QString> summary(const IdleWingContent& wing, const CompactRibbonInputs& inputs, const QLocale& locale) {
    switch (wing.kind) {
    case IdleWingContent::Case::timerText:
        return headed(text("Timer running"), {timerText(inputs)}, QStringLiteral(", "));
    case IdleWingContent::Case::artwork:
        if (!inputs.media) return std::nullopt;
        return headed(text("Now Playing"),
                      {QString::fromStdString(inputs.media->title), QString::fromStdString(inputs.media->artist)});
    case IdleWingContent::Case::calendarDate: {
        // A reading without a local date passes an empty part, which leaves the head alone.
        const std::optional<QDateTime> day = localDateTime(inputs.now);
        return headed(text("Calendar"), {day ? locale.toString(day->date(), QLocale::LongFormat) : QString()});
    }
    case IdleWingContent::Case::meetingStatus:
        // The wing carries no title, so the meeting is looked up again from the inputs; if it is
        // not imminent in them, the wing says nothing.
        if (const std::optional<CalendarContent> meeting = imminentMeeting(inputs)) {
            return headed(text("Meeting"), {QString::fromStdString(meeting->title)});
        }
        return std::nullopt;
    // Listed by name rather than under a default, so a compiler that checks enumerations can point
    // out a new kind that is not handled here.
    case IdleWingContent::Case::none:
    case IdleWingContent::Case::playingBars:
    case IdleWingContent::Case::calendarGlyph:
    case IdleWingContent::Case::timerGlyph:
    case IdleWingContent::Case::meetingGlyph:
        break;
    }
    return std::nullopt;
}

QString accessibilitySummary(const CompactRibbonInputs& inputs, const QLocale& locale) {
    QStringList said;
    for (const IdleWingContent& wing : {leadingWing(inputs), trailingWing(inputs)}) {
        // This local hides the localisation function of the same name, but only inside the loop;
        // the return below calls the function.
        const std::optional<QString> text = summary(wing, inputs, locale);
        if (text && !said.contains(*text)) said << *text;
    }
    return said.isEmpty() ? text("Idle") : said.join(QStringLiteral(", "));
}

std::optional<NotchWingLayout::Metrics> notchedMetrics(const HUDFrames& frames) {
    const std::optional<Rect>& housing = frames.obstruction.cameraHousing();
    if (!housing) return std::nullopt;
    // Both rectangles are converted to the panel's top-left coordinates first, so the layout
    // compares them in one space.
    const NotchWingLayout layout{WindowFrameCalculator::topLeftLocalRect(frames.compact, frames.panel),
                                 WindowFrameCalculator::topLeftLocalRect(*housing, frames.panel),
                                 notchedOuterPadding,
                                 notchedOuterPadding,
                                 0,
                                 0};
    return layout.metrics();
}

double height(const HUDFrames& frames) {
    return WindowFrameCalculator::topLeftLocalRect(frames.compact, frames.panel).height;
}

double fittingScale(double inkHeight, double wingHeight) {
    // A wing 26 tall leaves 22 after the insets, so ink 33 tall is scaled by 22 / 33, about 0.67,
    // while ink 20 tall keeps scale 1. A wing of 4 or less leaves no room and gives scale 0 for
    // ink with any height.
    const double room = std::max(0.0, wingHeight - 2 * contentInset);
    return inkHeight > room && inkHeight > 0 ? room / inkHeight : 1.0;
}

}  // namespace nimbrel::CompactRibbonPresentation
