// The headset picture: which branch it shows, how it arrives, when the symbol breathes and when the
// poster's video plays (for real, through Qt Multimedia on the offscreen platform).
#include "app/bluetooth/HeadphoneArtworkView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "app/bluetooth/HeadphoneArtworkPlayer.h"
#include "app/design/DesignTokens.h"
#include "app/design/HUDPreferencesModel.h"
#include "core/settings/SettingsSchema.h"
#include "tests/app/expanded/ExpandedViewFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

// The views hold pointers to the fixture's appearance, preferences and clock. They are locals of
// the test bodies and so are destroyed before the fixture's members.
class HeadphoneArtworkViewTest : public ExpandedViewFixture {
protected:
    // Builds a view and shows it at once, so its arrival has begun by the time a test looks at it.
    // Without a `style` the view follows `preferences`; with one it is fixed. The caller owns the
    // view, and one used inside a single expectation is gone when that statement ends.
    std::unique_ptr<HeadphoneArtworkView> shown(const char* device, const char* symbol, bool playbackActive = false,
                                                std::optional<HeadphoneArtworkStyle> style = std::nullopt) {
        auto view = std::make_unique<HeadphoneArtworkView>(
            HeadphoneArtworkView::Environment{&appearance, &preferences, &clock, playbackActive}, device, symbol,
            DesignTokens::textPrimary, style);
        view->resize(32, 32);
        view->show();
        return view;
    }
    // Applies a whole settings document, so every setting but the artwork style goes back to its
    // default.
    void preferStyle(HeadphoneArtworkStyle style) {
        SettingsSchema document;
        document.notifications.bluetooth.artworkStyle = style;
        preferences.apply(document);
    }

    HUDPreferencesModel preferences;
};

TEST_F(HeadphoneArtworkViewTest, ShowsThePosterOfAKnownProductUnlessSymbolsAreWanted) {
    const auto max = shown("AirPods Max Midnight", "airpodsmax");
    EXPECT_EQ(max->picture().resourceName, "airpods-max-midnight");
    EXPECT_FALSE(max->picture().poster.isNull());

    // The product is known and has a poster, but a style given by the host goes before it. The
    // next check covers a symbol name that does not exist, which is replaced by "headphones".
    EXPECT_EQ(shown("AirPods Max", "airpodsmax", false, HeadphoneArtworkStyle::symbols)->picture().symbol,
              "airpodsmax");
    EXPECT_EQ(shown("Speaker", "no.such.symbol")->picture().symbol, "headphones");

    // The user's choice changes the picture in place; a style fixed by the host stays.
    const auto fixed = shown("AirPods Pro", "airpodspro", false, HeadphoneArtworkStyle::models);
    // `max` was made without a style and `fixed` with one, so the same change must reach the first
    // and pass the second by.
    preferStyle(HeadphoneArtworkStyle::symbols);
    EXPECT_FALSE(max->picture().showsPoster());
    EXPECT_EQ(max->picture().symbol, "airpodsmax");
    EXPECT_TRUE(fixed->picture().showsPoster());
}

TEST_F(HeadphoneArtworkViewTest, ArrivesGrowingAndFadingInOnlyWithFullMotion) {
    const auto full = shown("AirPods Pro", "airpodspro");
    // Read before the clock has moved, so these are the exact starting values of the arrival.
    EXPECT_DOUBLE_EQ(full->drawnScale(), 0.82);
    EXPECT_DOUBLE_EQ(full->drawnOpacity(), 0);
    // 120 steps of 1/60 make two seconds on the test's clock, by which time scale and opacity must
    // have settled to within a thousandth.
    for (int frame = 0; frame < 120; ++frame)
        clock.advance(1.0 / 60);
    EXPECT_NEAR(full->drawnScale(), 1, 1e-3);
    EXPECT_NEAR(full->drawnOpacity(), 1, 1e-3);

    // Set before the next view is made: with reduced motion it must stand at its final values from
    // the start, without a single step of the clock.
    setAnimation(AnimationIntensity::reduced);
    const auto reduced = shown("AirPods Pro", "airpodspro");
    EXPECT_DOUBLE_EQ(reduced->drawnScale(), 1);
    EXPECT_DOUBLE_EQ(reduced->drawnOpacity(), 1);
}

// Breathing takes the host's permission, full motion, a visible view and a symbol as the picture.
// Each check takes away one of these and expects it to stop; the AirPods Pro case fails on the
// last, since it shows a poster.
TEST_F(HeadphoneArtworkViewTest, TheSymbolBreathesOnlyWhereTheHostAllowsItAtFullMotion) {
    EXPECT_TRUE(shown("Speaker", "headphones", true)->isBreathing());
    EXPECT_FALSE(shown("Speaker", "headphones", false)->isBreathing());
    EXPECT_FALSE(shown("AirPods Pro", "airpodspro", true)->isBreathing());
    const auto breathing = shown("Speaker", "headphones", true);
    breathing->hide();
    EXPECT_FALSE(breathing->isBreathing());
    setAnimation(AnimationIntensity::reduced);
    EXPECT_FALSE(shown("Speaker", "headphones", true)->isBreathing());

    EXPECT_DOUBLE_EQ(HeadphoneArtworkLook::breathingFactor(0), 1);
    // At about 0.98 the factor is 1.8 percent above its resting value of 1.
    EXPECT_NEAR(HeadphoneArtworkLook::breathingFactor(3.14159265 / 3.2), 1.018, 1e-9);
}

TEST_F(HeadphoneArtworkViewTest, ThePostersVideoPlaysWhileOnScreenWhereTheHostAllowsItAtFullMotion) {
    using testing_support::processEventsUntil;
    const auto view = shown("AirPods Pro", "airpodspro", true);
    ASSERT_NE(view->player(), nullptr);
    // This reference is read again after hide() and show(), so the view has to keep the same
    // player object and restart it, not replace it.
    const HeadphoneArtworkPlayer& player = *view->player();
    // Frames arrive through the event loop some time after playback starts, so the test runs the
    // loop until the first one is there.
    ASSERT_TRUE(processEventsUntil([&] { return !player.frame().isNull(); }));
    // The frame keeps a size of its own, larger than the 32 by 32 view it is drawn in.
    EXPECT_EQ(player.frame().size(), QSize(96, 96));
    EXPECT_EQ(player.machine().representedURL(), "qrc:/Headphones/airpods-pro.mp4");

    // Off screen the player goes, and its frame with it: the poster shows; back on screen it starts anew.
    view->hide();
    // No events are processed after hide(), so stopping and dropping the frame must happen within
    // that call. The outcome "suspended" keeps this apart from a playback that failed.
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.frame().isNull());
    EXPECT_EQ(player.machine().terminalOutcome(), "suspended");
    view->show();
    // Playback counts as running at once, while the new frame has to be waited for again.
    EXPECT_TRUE(player.isPlaying());
    ASSERT_TRUE(processEventsUntil([&] { return !player.frame().isNull(); }));

    // Where video is not wanted there is no player at all, not merely a stopped one: first without
    // the host's permission, then with symbols chosen, then with reduced motion.
    EXPECT_EQ(shown("AirPods Pro", "airpodspro", false)->player(), nullptr);
    EXPECT_EQ(shown("AirPods Pro", "airpodspro", true, HeadphoneArtworkStyle::symbols)->player(), nullptr);
    setAnimation(AnimationIntensity::reduced);
    EXPECT_EQ(shown("AirPods Pro", "airpodspro", true)->player(), nullptr);
}

// The file exists and is found, so the failure comes from its content. Playback must end after one
// further try and not go on retrying.
TEST(HeadphoneArtworkPlayerTest, AVideoThatCannotBeDecodedIsRetriedOnceThenGivenUp) {
    testing_support::qtApplication();
    testing_support::ScratchFolder folder;
    const std::filesystem::path broken = folder / "broken.mp4";
    std::ofstream(broken) << "not a video at all";
    // Capturing starts before the player is configured, so messages from the first attempt are in
    // it as well.
    testing_support::LogCapture log;
    HeadphoneArtworkPlayer player;
    player.configure(QUrl::fromLocalFile(QString::fromStdString(broken.string())), true);
    // The outcome is empty until playback has ended for good, so it is checked before its text is.
    // Only the "failed: " prefix is compared; the rest of the text is left open.
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        const auto& outcome = player.machine().terminalOutcome();
        return outcome && outcome->starts_with("failed: ");
    }));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.machine().scheduledRetryCount(), 1);
    // Counts the lines equal to the message, so an expected 1 rules out both a missing and a
    // repeated report.
    const auto logged = [&](const std::string& message) {
        return std::ranges::count_if(log.lines(), [&](const auto& line) { return line.message == message; });
    };
    EXPECT_EQ(logged("headphone artwork playback recovery scheduled; attempt=1"), 1);
    EXPECT_EQ(logged("headphone artwork playback failed after bounded recovery"), 1);
}

TEST(HeadphoneArtworkPlayerTest, WithoutTheMultimediaModulePlaybackFailsAndThePosterStays) {
    testing_support::qtApplication();
    // The second argument is the function that supplies the multimedia module, and returning null
    // stands for its absence. The unary plus turns the lambda into a plain function pointer.
    HeadphoneArtworkPlayer player(
        nullptr, +[]() -> MultimediaPlayers* { return nullptr; });
    // The same address plays in the view test above, so only the absent module can be the cause of
    // this failure.
    player.configure(QUrl(QStringLiteral("qrc:/Headphones/airpods-pro.mp4")), true);
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return player.machine().terminalOutcome() == "failed: no multimedia module"; }));
    EXPECT_FALSE(player.isPlaying());
    // With no frame to draw, the poster is what remains on show.
    EXPECT_TRUE(player.frame().isNull());
}

}  // namespace
}  // namespace nimbrel
