#pragma once

#include <optional>

#include <QLocale>
#include <QString>

#include "app/design/IdleWingContent.h"
#include "app/design/LiveActivityPolicy.h"
#include "app/overlay/CompactRibbonInputs.h"
#include "app/overlay/NotchWingLayout.h"
#include "core/display/HUDFrames.h"

namespace nimbrel {

// What the collapsed island shows in its two wings and says about them, decided from plain inputs.
namespace CompactRibbonPresentation {

// How often the time-dependent wings (the meeting countdown, the date) are refreshed while shown.
inline constexpr int refreshIntervalSeconds = 30;
// Text in the wings: the size and weight every wing inherits.
inline constexpr double fontSize = 11;
// Beside a camera housing: the wings' inset from the island's ends; they touch the housing.
inline constexpr double notchedOuterPadding = 5;
// Without a housing: the capsule's side padding, and the least gap between its two wings.
inline constexpr double capsuleSidePadding = 14;
inline constexpr double capsuleMinimumGap = 8;
// The wings' content keeps this far from the top and bottom edges of its wing: the album tile's inset in
// the capsule (a 22-point tile in 26 points).
inline constexpr double contentInset = 2;
// The trailing wing fades in over this long at full motion when its content changes.
inline constexpr double trailingWingFadeSeconds = 0.16;

IdleWingInputs wingInputs(const CompactRibbonInputs& inputs);
IdleWingContent leadingWing(const CompactRibbonInputs& inputs);
IdleWingContent trailingWing(const CompactRibbonInputs& inputs);
// The calendar's next event while it is the imminent meeting.
std::optional<CalendarContent> imminentMeeting(const CompactRibbonInputs& inputs);

// The countdown's clock; empty while the timer hub has no time left.
QString timerText(const CompactRibbonInputs& inputs);
// Minutes until the imminent meeting starts, rounded up, as "12′"; "now" below one minute.
QString meetingStatusText(const CompactRibbonInputs& inputs);

// What one wing says to assistive technologies; none for a wing without words.
std::optional<QString> summary(const IdleWingContent& wing, const CompactRibbonInputs& inputs,
                               const QLocale& locale = QLocale());
// Both wings' summaries, each said once, joined with ", "; "Idle" when neither says anything.
QString accessibilitySummary(const CompactRibbonInputs& inputs, const QLocale& locale = QLocale());

// The wings beside the housing, relative to the compact rectangle's top-left corner; absent on a
// display without a housing, where the ribbon is a capsule.
std::optional<NotchWingLayout::Metrics> notchedMetrics(const HUDFrames& frames);
// The ribbon's height: the compact rectangle's.
double height(const HUDFrames& frames);
// The scale that keeps content of ink `inkHeight` tall within a wing `wingHeight` tall less the content
// inset above and below it: 1 where it fits as it is.
double fittingScale(double inkHeight, double wingHeight);

}  // namespace CompactRibbonPresentation
}  // namespace nimbrel
