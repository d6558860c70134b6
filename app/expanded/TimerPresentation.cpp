/*
 * Derives what a timer row shows from the timer's content: a label, its colour, the progress and
 * whether the bar appears.
 */
#include "app/expanded/TimerPresentation.h"

#include "app/design/DesignTokens.h"
#include "app/design/DurationFormatting.h"
#include "app/design/NimbrelLocalization.h"
#include "app/expanded/HUDBarLook.h"

namespace nimbrel::TimerPresentation {
namespace {

using Phase = TimerContent::Phase;

bool counts(const TimerContent& content) {
    return content.phase == Phase::running || content.phase == Phase::paused;
}

}  // namespace

double progress(const TimerContent& content) {
    const double total = content.total.timeInterval();
    // Without a remaining time or a positive total there is no ratio to take; the negated test
    // also catches a total that is not a number.
    if (!content.remaining || !(total > 0)) return 0;
    // With 150 of 600 seconds remaining, this gives 0.75.
    return HUDBarLook::level(1 - content.remaining->timeInterval() / total);
}

TimerRowPresentation row(const TimerContent& content) {
    // A paused timer keeps its progress value, but its bar is hidden.
    TimerRowPresentation row{.labelColor = DesignTokens::textPrimary,
                             .progress = progress(content),
                             .showsBar = content.phase == Phase::running};
    if (counts(content) && content.remaining) {
        row.label = DurationFormatting::clock(*content.remaining);
        row.labelColor = DesignTokens::tintTimer;
    } else if (counts(content)) {
        row.label = NimbrelLocalization::text("Timer running");
    } else {
        row.label = NimbrelLocalization::text(content.phase == Phase::finished ? "Timer finished" : "Timer cancelled");
    }
    return row;
}

}  // namespace nimbrel::TimerPresentation
