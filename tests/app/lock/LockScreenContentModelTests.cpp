/*
 * Checks which content the lock card model picks from the hubs and how long it keeps it. Each test
 * sets up the fixture's hubs, calls a capture or a refresh, and reads the result through one
 * accessor. Time comes from the fixture's wall clock and moves only when a test advances it, so
 * limits can be checked to the second.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "app/lock/LockScreenContentModel.h"
#include "tests/app/lock/LockWidgetFixture.h"

namespace nimbrel {
namespace {

using testing_support::playingTrack;

class LockScreenContentModelTest : public testing_support::LockWidgetFixture {
protected:
    const std::optional<LockScreenContent>& shown() const { return model.content().value(); }
    // Puts an event startsIn seconds ahead into an enabled calendar whose source is active, the
    // state in which the model accepts it.
    void offerEvent(double startsIn) {
        calendar.setEnabled(true);
        calendar.setSourceState(CalendarHub::SourceState::active);
        const double now = wallClock.now().secondsSinceReferenceDate();
        calendar.setNext(CalendarContent{.title = "Standup", .startDate = {now + startsIn}, .endDate = {now + 3600}});
    }

    LockScreenContentModel model;
};

TEST_F(LockScreenContentModelTest, MediaComesBeforeTheEventAndAStoppedPlayerCountsForNothing) {
    offerEvent(600);
    media.set(playingTrack());
    model.capture(hubs(), wallClock.now());
    ASSERT_TRUE(shown() && std::holds_alternative<LockMediaSnapshot>(*shown()));
    EXPECT_DOUBLE_EQ(std::get<LockMediaSnapshot>(*shown()).content.positionSeconds, 95);

    MediaContent stopped = playingTrack();
    stopped.state = MediaContent::PlayerState::stopped;
    media.set(stopped);
    // The event was on offer all along; once the player counts as stopped, a refresh alone is
    // enough to fall back to it.
    model.refreshPreservingExisting(hubs(), wallClock.now());
    ASSERT_TRUE(shown() && std::holds_alternative<CalendarContent>(*shown()));

    offerEvent(4000);
    model.capture(hubs(), wallClock.now());
    EXPECT_FALSE(shown().has_value()) << "an event more than an hour away is not shown";
}

TEST_F(LockScreenContentModelTest, ACalendarCardOutlastsALoadingGapOfTenSeconds) {
    offerEvent(600);
    model.capture(hubs(), wallClock.now());
    calendar.setSourceState(CalendarHub::SourceState::loading);
    wallClock.advance(Duration::seconds(10));
    model.refreshPreservingExisting(hubs(), wallClock.now());
    EXPECT_TRUE(shown().has_value()) << "ten seconds after it was confirmed";
    // Eleven seconds have now passed since the capture. The refresh at ten kept the card but did
    // not confirm it anew; otherwise it would still be showing here.
    wallClock.advance(Duration::seconds(1));
    model.refreshPreservingExisting(hubs(), wallClock.now());
    EXPECT_FALSE(shown().has_value());
}

TEST_F(LockScreenContentModelTest, TheArtworkIsCopiedOncePerTrackAndImage) {
    QImage cover(8, 8, QImage::Format_ARGB32);
    cover.fill(QColor(200, 40, 40));
    media.set(playingTrack());
    media.beginArtwork("track-1");
    media.finishArtwork(cover, "track-1");
    // Refreshes first, then reads the key, with 0 standing for no artwork. Copies of a QImage that
    // share pixels share a cache key, so a different key proves a separate image.
    const auto artworkKey = [&] {
        model.refreshPreservingExisting(hubs(), wallClock.now());
        const auto& snapshot = std::get<LockMediaSnapshot>(*shown());
        return snapshot.artwork ? snapshot.artwork->cacheKey() : 0;
    };
    const qint64 first = artworkKey();
    ASSERT_NE(first, 0);
    EXPECT_NE(first, cover.cacheKey()) << "the card holds its own copy";
    EXPECT_EQ(artworkKey(), first) << "the same track and image reuse the copy";
    EXPECT_TRUE(std::get<LockMediaSnapshot>(*shown()).accent.has_value());

    QImage other(8, 8, QImage::Format_ARGB32);
    other.fill(QColor(40, 40, 200));
    media.finishArtwork(other, "track-1");
    EXPECT_NE(artworkKey(), first) << "a new image is copied again";
}

}  // namespace
}  // namespace nimbrel
