/*
 * Checks the functions that turn the facts gathered in CompactRibbonInputs into what the compact
 * ribbon shows and says: the wing inputs, the meeting's minutes, the spoken summaries, the scale
 * of the content and the wings beside a camera housing. No widget is built; each test passes plain
 * values and compares the result. Unless a test sets `now` it is 0, so event times can be read
 * directly as seconds from now.
 */
#include "app/overlay/CompactRibbonPresentation.h"

#include <gtest/gtest.h>

#include <string>

#include "core/display/WindowFrameCalculator.h"

namespace nimbrel {
namespace {

using Phase = TimerSnapshot::Phase;

// A meeting with a link starting `inSeconds` after `now` (0) and lasting an hour.
CalendarContent meeting(double inSeconds, std::string title = "Standup") {
    // A negative start means under way: meeting(-300) ends at 3300, well after now.
    return {.title = std::move(title),
            .startDate = {inSeconds},
            .endDate = {inSeconds + 3600},
            .joinURLString = "https://meet.example/abc"};
}

// Suppression by the source app takes the media off the wings without denying that it plays:
// hasMedia turns false while mediaIsPlaying stays true.
TEST(CompactRibbonPresentationTest, WingInputsFromTheGatheredFacts) {
    const MediaContent playing{.state = MediaContent::PlayerState::playing};
    const CompactRibbonInputs suppressed{.idleContent = IdleContent::calendar,
                                         .media = playing,
                                         .isSuppressedBySourceApp = true,
                                         .timerPhase = Phase::paused};
    const IdleWingInputs wing = CompactRibbonPresentation::wingInputs(suppressed);
    EXPECT_EQ(wing.idleContent, IdleContent::calendar);
    EXPECT_FALSE(wing.hasMedia);
    EXPECT_TRUE(wing.mediaIsPlaying);
    // A paused timer does not count as running.
    EXPECT_FALSE(wing.timerIsRunning);
    EXPECT_FALSE(wing.hasImminentMeeting);

    // A start exactly 900 seconds away is still imminent; the last check moves it to 901, where it
    // no longer is.
    const CompactRibbonInputs busy{.media = playing, .timerPhase = Phase::running, .nextCalendarEvent = meeting(900)};
    const IdleWingInputs busyWing = CompactRibbonPresentation::wingInputs(busy);
    EXPECT_TRUE(busyWing.hasMedia);
    EXPECT_TRUE(busyWing.timerIsRunning);
    EXPECT_TRUE(busyWing.hasImminentMeeting);
    EXPECT_FALSE(CompactRibbonPresentation::wingInputs({.nextCalendarEvent = meeting(901)}).hasImminentMeeting);
}

// Minutes are rounded up, so a meeting still ahead does not read as zero: 30 seconds gives 1, and
// 661 seconds, 11.02 minutes, gives 12. An exact 720 stays 12. A meeting that has begun, or none
// at all, reads "now".
TEST(CompactRibbonPresentationTest, MeetingStatusCountsWholeMinutesUp) {
    struct Case {
        std::string name;
        std::optional<CalendarContent> next;
        QString text;
    };
    const Case cases[] = {
        {"thirty seconds away", meeting(30), "1\u2032"},
        {"twelve minutes away", meeting(720), "12\u2032"},
        {"just over eleven minutes", meeting(661), "12\u2032"},
        {"under way", meeting(-300), "now"},
        {"no meeting", std::nullopt, "now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompactRibbonPresentation::meetingStatusText({.nextCalendarEvent = c.next}), c.text);
    }
}

// Each part is joined only if it exists, so a missing artist or time leaves no comma behind. A
// null summary means the wing has nothing to say, which differs from an empty text.
TEST(CompactRibbonPresentationTest, SummariesJoinOnlyWhatIsThere) {
    struct Case {
        std::string name;
        IdleWingContent wing;
        CompactRibbonInputs inputs;
        std::optional<QString> summary;
    };
    // 65 seconds read as 1:05. The two timer rows pass different flags to timerText and still
    // begin with the same words, so the flag has no say in the summary.
    const Case cases[] = {
        {"running timer",
         IdleWingContent::timerText(false),
         {.timerRemaining = Duration::seconds(65)},
         "Timer running, 1:05"},
        {"timer without its time leaves no dangling comma", IdleWingContent::timerText(true), {}, "Timer running"},
        {"track and artist",
         IdleWingContent::of(IdleWingContent::Case::artwork),
         {.media = MediaContent{.title = "Song", .artist = "Band"}},
         "Now Playing: Song, Band"},
        {"track without artist",
         IdleWingContent::of(IdleWingContent::Case::artwork),
         {.media = MediaContent{.title = "Song"}},
         "Now Playing: Song"},
        {"nothing playing", IdleWingContent::of(IdleWingContent::Case::artwork), {}, std::nullopt},
        {"meeting",
         IdleWingContent::of(IdleWingContent::Case::meetingStatus),
         {.nextCalendarEvent = meeting(60)},
         "Meeting: Standup"},
        {"no meeting", IdleWingContent::of(IdleWingContent::Case::meetingStatus), {}, std::nullopt},
        {"glyphs say nothing", IdleWingContent::of(IdleWingContent::Case::timerGlyph), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompactRibbonPresentation::summary(c.wing, c.inputs), c.summary);
    }
    // A fixed locale keeps the date's wording independent of the machine running the test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Noon and not second 0, because in zones west of UTC midnight of 1 January 2001 still falls
    // in 2000 and the year check would fail there.
    const CompactRibbonInputs noon{.now = {12 * 3600}};
    const std::optional<QString> date =
        CompactRibbonPresentation::summary(IdleWingContent::of(IdleWingContent::Case::calendarDate), noon, english);
    ASSERT_TRUE(date);
    EXPECT_TRUE(date->startsWith("Calendar: ")) << date->toStdString();
    EXPECT_TRUE(date->contains("2001")) << date->toStdString();
}

TEST(CompactRibbonPresentationTest, AccessibilitySummaryJoinsBothWingsOrSaysIdle) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Nothing going on: the wings have no words.
    EXPECT_EQ(CompactRibbonPresentation::accessibilitySummary({.idleContent = IdleContent::nothing}), "Idle");
    // The timer glyph says nothing; the countdown beside it does.
    const CompactRibbonInputs timer{.idleContent = IdleContent::lastEvent,
                                    .timerPhase = Phase::running,
                                    .timerRemaining = Duration::seconds(65)};
    EXPECT_EQ(CompactRibbonPresentation::accessibilitySummary(timer), "Timer running, 1:05");
    // The date, then the meeting.
    const CompactRibbonInputs calendar{.idleContent = IdleContent::calendar, .nextCalendarEvent = meeting(60)};
    const QString summary = CompactRibbonPresentation::accessibilitySummary(calendar, english);
    EXPECT_TRUE(summary.startsWith("Calendar: ")) << summary.toStdString();
    // Only the two ends are compared, since the wording of the date between them is the locale's
    // affair.
    EXPECT_TRUE(summary.endsWith(", Meeting: Standup")) << summary.toStdString();
}

// Content that would come nearer the wing's edges than the inset is scaled down to keep it.
TEST(CompactRibbonPresentationTest, ContentTallerThanTheWingLessItsInsetIsScaledToFit) {
    // A wing of 26 leaves 22 for its content, an inset of 2 at top and bottom. Smaller content is
    // not enlarged, so the scale stops at 1.
    EXPECT_DOUBLE_EQ(CompactRibbonPresentation::fittingScale(20, 26), 1) << "fits";
    EXPECT_DOUBLE_EQ(CompactRibbonPresentation::fittingScale(22, 26), 1) << "just fits";
    EXPECT_DOUBLE_EQ(CompactRibbonPresentation::fittingScale(24, 26), 22.0 / 24);
    // 3 less the insets is below zero; the scale is held at 0, as a negative one would mirror the
    // content.
    EXPECT_DOUBLE_EQ(CompactRibbonPresentation::fittingScale(10, 3), 0) << "no room at all";
}

TEST(CompactRibbonPresentationTest, NotchedMetricsOnlyBesideAHousing) {
    HUDFrames frames;
    frames.panel = {0, 0, 400, 100};
    // The island spans x 50 to 350. The camera set below spans 150 to 250, which leaves 100 on
    // each side of it.
    frames.compact = {50, 68, 300, 32};
    // Without an obstruction there are no wing metrics, and the ribbon is simply as tall as the
    // compact frame.
    EXPECT_FALSE(CompactRibbonPresentation::notchedMetrics(frames));
    EXPECT_DOUBLE_EQ(CompactRibbonPresentation::height(frames), 32);
    frames.obstruction = TopObstruction::camera({150, 68, 100, 32});
    const std::optional<NotchWingLayout::Metrics> metrics = CompactRibbonPresentation::notchedMetrics(frames);
    ASSERT_TRUE(metrics);
    // Measured from the island's left edge: the camera begins at 150 - 50 = 100, so the leading
    // wing runs from 5 to 100, 5 clear of the outer edge.
    EXPECT_EQ(metrics->leading, (Rect{5, 0, 95, 32}));
    // The camera ends at 250 - 50 = 200, and the wing stops at 295, again 5 short of the island's
    // 300.
    EXPECT_EQ(metrics->trailing, (Rect{200, 0, 95, 32}));
}

}  // namespace
}  // namespace nimbrel
