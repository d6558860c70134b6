/*
 * These tests fix two decisions about live activities: which chips appear and in what order, and
 * what the two idle wings show. The wing table feeds the same inputs to the leading and the
 * trailing function and compares each result with an expected content value. Its rows therefore
 * also pin how the two sides complement each other, since neither call receives the other's
 * answer. The last test covers the equality those comparisons rest on.
 */
#include "app/design/LiveActivityPolicy.h"

#include <gtest/gtest.h>

#include <string>

namespace nimbrel {
namespace {

using Wing = IdleWingContent::Case;
using K = LiveActivityKind;

// The inputs are media, timer, meeting and a shelf count, while the result puts the meeting first
// and media after the timer. A shelf count of 0 gives no shelf chip; 1 and 3 each give a single
// one.
TEST(LiveActivityPolicyTest, ChipsKeepTheirFixedOrder) {
    EXPECT_TRUE(LiveActivityPolicy::orderedKinds({}).empty());
    EXPECT_EQ(LiveActivityPolicy::orderedKinds({true, true, true, 3}),
              (std::vector<K>{K::meeting, K::timer, K::media, K::shelf}));
    EXPECT_EQ(LiveActivityPolicy::orderedKinds({true, false, false, 1}), (std::vector<K>{K::media, K::shelf}));
    EXPECT_EQ(LiveActivityPolicy::orderedKinds({false, true, false, 0}), (std::vector<K>{K::timer}));
}

TEST(LiveActivityPolicyTest, IdleWingsFollowTheIdleContentChoice) {
    struct Case {
        std::string name;
        IdleWingInputs inputs;  // idle content, media, playing, timer running, meeting
        IdleWingContent leading;
        IdleWingContent trailing;
    };
    const auto of = IdleWingContent::of;
    // For the last event, the leading wing prefers artwork, then the meeting, then the timer, and
    // the trailing wing puts timer text first. With nothing active, that choice and duo fall back
    // to the date and the calendar glyph, whereas the timer and now playing choices leave both
    // wings empty. The playing flag matters to these rows only in the adaptive choice: paused
    // media there gets the date beside the artwork, but the bars under now playing.
    // `timerText(true)` is expected where artwork leads while both a timer and a meeting are on;
    // once the meeting glyph leads, it is `timerText(false)`.
    const Case cases[] = {
        {"nothing", {IdleContent::nothing, true, true, true, true}, of(Wing::none), of(Wing::none)},
        {"last event, everything",
         {IdleContent::lastEvent, true, true, true, true},
         of(Wing::artwork),
         IdleWingContent::timerText(true)},
        {"last event, no media",
         {IdleContent::lastEvent, false, false, true, true},
         of(Wing::meetingGlyph),
         IdleWingContent::timerText(false)},
        {"last event, media only",
         {IdleContent::lastEvent, true, false, false, false},
         of(Wing::artwork),
         of(Wing::playingBars)},
        {"last event, timer only",
         {IdleContent::lastEvent, false, false, true, false},
         of(Wing::timerGlyph),
         IdleWingContent::timerText(false)},
        {"last event, meeting only",
         {IdleContent::lastEvent, false, false, false, true},
         of(Wing::meetingGlyph),
         of(Wing::meetingStatus)},
        {"last event, nothing",
         {IdleContent::lastEvent, false, false, false, false},
         of(Wing::calendarDate),
         of(Wing::calendarGlyph)},
        {"duo, media only", {IdleContent::duo, true, true, false, false}, of(Wing::artwork), of(Wing::calendarDate)},
        {"duo, everything",
         {IdleContent::duo, true, true, true, true},
         of(Wing::artwork),
         IdleWingContent::timerText(true)},
        {"duo, nothing",
         {IdleContent::duo, false, false, false, false},
         of(Wing::calendarDate),
         of(Wing::calendarGlyph)},
        {"timer running",
         {IdleContent::timer, true, true, true, true},
         of(Wing::timerGlyph),
         IdleWingContent::timerText(false)},
        {"timer paused", {IdleContent::timer, false, false, false, true}, of(Wing::none), of(Wing::none)},
        {"now playing, paused media",
         {IdleContent::nowPlaying, true, false, false, false},
         of(Wing::artwork),
         of(Wing::playingBars)},
        {"now playing, no media", {IdleContent::nowPlaying, false, false, true, true}, of(Wing::none), of(Wing::none)},
        {"calendar ignores media and timer",
         {IdleContent::calendar, true, true, true, false},
         of(Wing::calendarDate),
         of(Wing::calendarGlyph)},
        {"calendar with meeting",
         {IdleContent::calendar, false, false, false, true},
         of(Wing::calendarDate),
         of(Wing::meetingStatus)},
        {"adaptive, paused media",
         {IdleContent::adaptivePlayback, true, false, false, false},
         of(Wing::artwork),
         of(Wing::calendarDate)},
        {"adaptive, playing media",
         {IdleContent::adaptivePlayback, true, true, false, false},
         of(Wing::artwork),
         of(Wing::playingBars)},
        {"adaptive, no media",
         {IdleContent::adaptivePlayback, false, false, true, true},
         of(Wing::calendarDate),
         of(Wing::calendarGlyph)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A change of precedence in one function usually needs a matching one in the other: in duo
        // the date leads when nothing is active, but moves to the trailing wing once artwork
        // leads.
        EXPECT_EQ(LiveActivityPolicy::leadingWing(c.inputs), c.leading);
        EXPECT_EQ(LiveActivityPolicy::trailingWing(c.inputs), c.trailing);
    }
}

TEST(IdleWingContentTest, TheBadgeCountsOnlyForTimerText) {
    EXPECT_NE(IdleWingContent::timerText(true), IdleWingContent::timerText(false));
    // Artwork built with the flag set equals plain artwork, so in the table above the flag is
    // compared only in the timer text rows.
    EXPECT_EQ((IdleWingContent{Wing::artwork, true}), IdleWingContent::of(Wing::artwork));
}

}  // namespace
}  // namespace nimbrel
