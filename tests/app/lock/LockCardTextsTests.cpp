/*
 * Checks the texts and fill fractions that lock cards show, using tables of inputs and expected
 * results. Each loop turns one row into a position, a view or a percent text and puts part of the
 * row in the failure message. Media rows share one fixed capture instant, so a position can be
 * asked for at a later moment without a real clock.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/lock/LockGlanceCardViews.h"
#include "app/lock/LockMediaPosition.h"
#include "app/lock/LockScreenMaterialSettingsPolicy.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

const WallInstant captured = WallInstant::referenceDate();
// Remaining times carry U+2212, so an expected text with an ASCII hyphen would not match.
const QString minus = QString(QChar(0x2212));

LockMediaSnapshot pausedAt(double position, std::optional<double> duration) {
    return {.content = {.state = MediaContent::PlayerState::paused,
                        .positionSeconds = position,
                        .durationSeconds = duration},
            .artwork = std::nullopt,
            .capturedAt = captured,
            .accent = std::nullopt};
}

TEST(LockCardTextsTests, ThePositionRowShowsElapsedRemainingAndFill) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        LockMediaSnapshot snapshot;
        QString elapsed;
        QString remaining;
        double fraction;
    } cases[] = {
        {"95 of 200", pausedAt(95, 200), "1:35", minus + "1:45", 0.475},
        {"beyond the end", pausedAt(250, 200), "3:20", minus + "0:00", 1},
        {"hours", pausedAt(0, 3909), "0:00", minus + "1:05:09", 0},
        {"no duration", pausedAt(95, std::nullopt), "-:--", "-:--", 0},
        {"zero duration", pausedAt(95, 0), "-:--", "-:--", 0},
        {"negative duration", pausedAt(95, -5), "-:--", "-:--", 0},
        {"duration not a number", pausedAt(95, nan), "-:--", "-:--", 0},
    };
    for (const auto& c : cases) {
        // Three seconds after the capture a paused track still stands at 95: 200 - 95 = 105
        // seconds reads 1:45, and 95 / 200 fills 0.475. At 250 of 200 the elapsed text keeps 3:20
        // while the remainder stops at zero and the fill at 1.
        const LockMediaPosition position = LockMediaPosition::at(c.snapshot, captured + Duration::seconds(3));
        EXPECT_EQ(position.elapsed, c.elapsed) << c.name;
        EXPECT_EQ(position.remaining, c.remaining) << c.name;
        EXPECT_DOUBLE_EQ(position.fraction, c.fraction) << c.name;
    }
}

TEST(LockCardTextsTests, TheTimerCardReadsItsClockAndPhase) {
    // Qt needs its application object before the first widget is constructed.
    testing_support::qtApplication();
    using Phase = TimerSnapshot::Phase;
    // A missing time gives an empty clock, not 0:00. Hours appear once reached: 3725 seconds read
    // 1:02:05.
    const struct {
        LockTimerSnapshot snapshot;
        QString clock;
        QString status;
    } cases[] = {
        {{Phase::running, Duration::seconds(65)}, "1:05", "Timer running"},
        {{Phase::paused, Duration::seconds(3725)}, "1:02:05", "Timer paused"},
        {{Phase::running, std::nullopt}, "", "Timer running"},
        {{Phase::finished, Duration::seconds(0)}, "0:00", "Timer paused"},
    };
    for (const auto& c : cases) {
        const LockTimerCardView view(c.snapshot);
        EXPECT_EQ(view.primaryText(), c.clock) << c.status.toStdString();
        EXPECT_EQ(view.secondaryText(), c.status) << c.clock.toStdString();
    }
    EXPECT_EQ(LockCalendarCardView(CalendarContent{.title = "Offsite", .isAllDay = true}).secondaryText(), "All day");
}

TEST(LockCardTextsTests, TheFrostPercentIsWholeAndKeptInRange) {
    // Rounding goes to the nearest whole percent: 0.004 gives 0 and 0.005 gives 1. Not-a-number
    // must end as 0 too.
    const struct {
        double frost;
        const char* text;
    } cases[] = {{0, "0 %"},     {-1, "0 %"},  {0.004, "0 %"}, {0.005, "1 %"},
                 {0.85, "85 %"}, {1, "100 %"}, {7, "100 %"},   {std::numeric_limits<double>::quiet_NaN(), "0 %"}};
    for (const auto& c : cases) {
        EXPECT_EQ(LockScreenMaterialSettingsPolicy::percent(c.frost), QString::fromUtf8(c.text)) << c.frost;
    }
}

}  // namespace
}  // namespace nimbrel
