/*
 * Builds a CompactRibbonView on the overlay fixture and checks its behaviour as a widget: when its
 * refresh timer runs, how it follows the store's idle content, what it draws and what it tells a
 * screen reader. Settings go in through the store, time through the fixture's clocks, and the
 * drawing tests render the ribbon into an image and look for light pixels. Size matters for those:
 * the frames are set first, then the ribbon is resized to its hint, and only then drawn.
 */
#include "app/overlay/CompactRibbonView.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QAccessible>
#include <QCoreApplication>
#include <QImage>

#include "app/overlay/CompactRibbonPresentation.h"
#include "app/sources/MediaHub.h"
#include "tests/app/overlay/OverlayViewFixture.h"

namespace nimbrel {
namespace {

// Adds a short way to change the idle content through the store, the path by which the ribbon
// hears of it.
class CompactRibbonViewTest : public OverlayViewFixture {
protected:
    void setIdleContent(IdleContent content) {
        // Starts from default settings, so applying them also puts the other store settings back
        // to their defaults.
        HUDStoreSettings storeSettings;
        storeSettings.idleContent = content;
        store->applySettings(storeSettings);
    }
};

TEST_F(CompactRibbonViewTest, RefreshesOnATimerOnlyWhileShown) {
    CompactRibbonView ribbon(environment());
    ribbon.setFrames(frames(true));
    // Being given frames is not enough to start the timer; it runs from show to hide, so a hidden
    // ribbon causes no wakeups.
    EXPECT_FALSE(ribbon.isRefreshTimerActive());
    ribbon.show();
    EXPECT_TRUE(ribbon.isRefreshTimerActive());
    ribbon.hide();
    EXPECT_FALSE(ribbon.isRefreshTimerActive());
}

TEST_F(CompactRibbonViewTest, FollowsTheIdleContentAndFadesTheTrailingWingIn) {
    setIdleContent(IdleContent::nothing);
    CompactRibbonView ribbon(environment());
    EXPECT_EQ(ribbon.trailingWing(), IdleWingContent::of(IdleWingContent::Case::none));
    EXPECT_EQ(ribbon.accessibleSummary(), "Idle");

    // Changed while the ribbon exists, so the new wings must arrive without rebuilding it.
    setIdleContent(IdleContent::calendar);
    EXPECT_EQ(ribbon.leadingWing(), IdleWingContent::of(IdleWingContent::Case::calendarDate));
    EXPECT_EQ(ribbon.trailingWing(), IdleWingContent::of(IdleWingContent::Case::calendarGlyph));
    EXPECT_DOUBLE_EQ(ribbon.trailingOpacity(), 0);
    // Twenty frames of 1/60 second are a third of a second, enough for the fade to reach its end.
    for (int frame = 0; frame < 20; ++frame)
        clock.advance(1.0 / 60);
    EXPECT_DOUBLE_EQ(ribbon.trailingOpacity(), 1);
    EXPECT_TRUE(ribbon.accessibleSummary().startsWith("Calendar: "));

    setAnimation(AnimationIntensity::off);
    setIdleContent(IdleContent::nothing);
    // With animation off the change lands at full opacity at once; no clock is moved here.
    EXPECT_DOUBLE_EQ(ribbon.trailingOpacity(), 1);
}

// In the capsule 26 points tall the date's ink, not its lines' boxes, stands centred, as far from the top
// and bottom edges as the album tile does.
TEST_F(CompactRibbonViewTest, TheDatesInkKeepsTheTilesInsetAboveAndBelowIt) {
    setIdleContent(IdleContent::calendar);
    CompactRibbonView ribbon(environment());
    HUDFrames capsule = frames(false);
    // 74 + 26 = 100, so the capsule's top edge is at y 100. Its height of 26 is what the size hint
    // must take over.
    capsule.compact = {95, 74, 210, 26};
    ribbon.setFrames(capsule);
    ribbon.resize(ribbon.sizeHint());
    ASSERT_EQ(ribbon.height(), 26);
    QImage drawn(ribbon.size(), QImage::Format_ARGB32);
    // Black ground, so that what is lighter counts as ink. Rendering only the children leaves this
    // fill in place instead of painting a window background over it.
    drawn.fill(Qt::black);
    ribbon.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // The inked rows of the leading wing, the date.
    int first = -1;
    int last = -1;
    for (int y = 0; y < drawn.height(); ++y) {
        // Only the left half, because the trailing wing draws its own glyph in the right one.
        for (int x = 0; x < drawn.width() / 2; ++x) {
            // Red is tested besides the grey value because red weighs little in it: a red of 60
            // alone has a grey of 20 and would be missed.
            if (qGray(drawn.pixel(x, y)) <= 24 && qRed(drawn.pixel(x, y)) <= 24) continue;
            if (first < 0) first = y;
            last = y;
        }
    }
    ASSERT_GE(first, 0) << "no date drawn";
    const int above = first;
    // Rows count from 0: in 26 rows, a last inked row of 23 leaves 2 below.
    const int below = drawn.height() - 1 - last;
    EXPECT_GE(above, CompactRibbonPresentation::contentInset);
    EXPECT_GE(below, CompactRibbonPresentation::contentInset);
    // A difference of one is allowed, since an odd number of free rows cannot be split evenly.
    EXPECT_LE(std::abs(above - below), 1) << above << " above, " << below << " below";
}

TEST_F(CompactRibbonViewTest, IsOneElementNamedAndValuedWithTheSummary) {
    CompactRibbonView ribbon(environment());
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&ribbon);
    // Qt gives null when a widget has no accessible interface, and the lines below use it
    // directly.
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), "Nimbrel status ribbon");
    EXPECT_EQ(element->text(QAccessible::Value), ribbon.accessibleSummary());
}

TEST_F(CompactRibbonViewTest, ReadsTheWallClockForTheDate) {
    setIdleContent(IdleContent::calendar);
    CompactRibbonView ribbon(environment());
    const double before = ribbon.inputs().now.secondsSinceReferenceDate;
    // One day. Moving the clock alone is not relied on: the ribbon is not shown, so its timer is
    // off and refresh() has to read the new time.
    wallClock.advance(Duration::seconds(86'400));
    ribbon.refresh();
    EXPECT_DOUBLE_EQ(ribbon.inputs().now.secondsSinceReferenceDate, before + 86'400);
}

// The album tile shows the music note whenever there is no picture, also while the player is asked for
// one, and the picture once it comes.
TEST_F(CompactRibbonViewTest, TheAlbumTileShowsTheMusicNoteWithoutAPicture) {
    // Without animation a new face stands at full strength at once, so the pixels can be judged
    // without moving a clock.
    setAnimation(AnimationIntensity::off);
    MediaHub hub{time};
    IslandViewEnvironment views = environment();
    views.mediaHub = &hub;
    hub.set(MediaContent{.state = MediaContent::PlayerState::playing, .title = "Song", .trackKey = "a"});
    // A playing track without a picture puts the hub into loading, the first of the three states
    // checked.
    ASSERT_TRUE(hub.isArtworkLoading());
    CompactRibbonView ribbon(views);
    ribbon.setFrames(frames(true));
    ribbon.resize(ribbon.sizeHint());
    ASSERT_EQ(ribbon.leadingWing(), IdleWingContent::of(IdleWingContent::Case::artwork));
    // The note is the one light ink of the leading half (the playing bars are in the trailing one).
    const auto showsNote = [&] {
        QImage drawn(ribbon.size(), QImage::Format_ARGB32);
        drawn.fill(Qt::black);
        ribbon.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width() / 2; ++x) {
                // The threshold lies between the light note and the test picture, whose colour 20,
                // 40, 60 has a grey of 36 and so is not taken for the note.
                if (qGray(drawn.pixel(x, y)) > 100) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(showsNote()) << "while the artwork loads";
    // The key is that of the track set above, so the answer belongs to the current track. A null
    // picture ends the loading without artwork.
    hub.finishArtwork(std::nullopt, "a");
    EXPECT_TRUE(showsNote()) << "without artwork";

    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(QColor(20, 40, 60));
    hub.finishArtwork(picture, "a");
    // Runs pending events first, so that a queued change has reached the tile before its face is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(ribbon.artwork().current().face, WingArtworkFace::image);
    EXPECT_FALSE(showsNote()) << "the picture in its place";
}

}  // namespace
}  // namespace nimbrel
