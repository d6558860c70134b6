/*
 * Checks the card that presents one event as a peek: what it shows, how it moves and what a click
 * does. A test builds the card for a display with or without a camera housing, hands it an event
 * and reads its state back. The housing decides between wings with an optional lip and a single
 * module row. Reveal and headset arrival move only when the test steps the frame clock, while
 * preferences, motion setting, page and island mode come from the shared fixture models.
 */
#include "app/overlay/PeekCardView.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <QLabel>
#include <QPointer>

#include "app/bluetooth/HeadphoneArtworkPlayer.h"
#include "app/expanded/MediaArtworkView.h"
#include "app/expanded/MediaView.h"
#include "app/expanded/ModulePresentation.h"
#include "app/expanded/ModuleRowView.h"
#include "app/overlay/PeekCardPresentation.h"
#include "app/sources/MediaHub.h"
#include "core/settings/SettingsSchema.h"
#include "tests/app/overlay/OverlayViewFixture.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;

class PeekCardViewTest : public OverlayViewFixture {
protected:
    // Makes a fresh card on each call and destroys the previous one, so a reference from an
    // earlier call is no longer valid afterwards. The card is resized to its own size hint because
    // no window lays it out here.
    PeekCardView& card(bool withHousing, double lipHeight = PeekCardPresentation::lipHeight,
                       const MediaHub* mediaHub = nullptr) {
        IslandViewEnvironment views = environment();
        views.mediaHub = mediaHub;
        view = std::make_unique<PeekCardView>(views);
        view->setGeometryInputs(frames(withHousing), lipHeight, std::nullopt);
        view->resize(view->sizeHint());
        return *view;
    }

    // The builder is given no identity, so another calendar event built the same way counts as an
    // update of this one; the numbered messages count as new events.
    const HUDEvent calendar =
        EventBuilder{.kind = HUDKind::calendar, .content = CalendarContent{.title = "Standup"}}.build();
    std::unique_ptr<PeekCardView> view;
};

TEST_F(PeekCardViewTest, WithoutAnEventItShowsNothingAndTakesNoClicks) {
    PeekCardView& peek = card(true);
    peek.setEvent(std::nullopt);
    EXPECT_TRUE(peek.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(peek.accessibleName().isEmpty());
    // Even empty, the card asks for its full room: the 36 pt peek frame plus the 26 pt lip.
    EXPECT_EQ(peek.sizeHint(), QSize(320, 36 + 26));
    peek.click();
    // The page is still the initial one, so the click chose nothing.
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::now);
}

TEST_F(PeekCardViewTest, BesideAHousingItShowsWingsAndTheLipOnlyWhenReserved) {
    PeekCardView& peek = card(true);
    peek.setEvent(calendar);
    EXPECT_TRUE(peek.showsWings());
    EXPECT_EQ(peek.moduleRow(), nullptr);
    EXPECT_EQ(peek.lipText(), "Standup");
    EXPECT_EQ(peek.accessibleName(), ModulePresentation::accessibilityLabel(calendar));
    EXPECT_EQ(peek.accessibleDescription(), "Click to open");
    EXPECT_FALSE(peek.testAttribute(Qt::WA_TransparentForMouseEvents));

    // A lip height of 0 withdraws the text through the geometry alone; the event is not set again.
    peek.setGeometryInputs(frames(true), 0, std::nullopt);
    EXPECT_EQ(peek.lipText(), std::nullopt);
}

TEST_F(PeekCardViewTest, WithoutAHousingItShowsTheModuleRowAndNoLip) {
    PeekCardView& peek = card(false);
    peek.setEvent(calendar);
    EXPECT_FALSE(peek.showsWings());
    ASSERT_NE(peek.moduleRow(), nullptr);
    // The row is inset by 14 on both sides, leaving 320 − 28 = 292, and takes the full 36 pt of
    // height.
    EXPECT_EQ(peek.moduleRow()->geometry(), QRect(14, 0, 320 - 28, 36));
    // The card was given the default lip height, so it is the lack of a housing that suppresses
    // the lip.
    EXPECT_EQ(peek.lipText(), std::nullopt);

    // An update of the same event shows its new content without replaying the reveal.
    for (int frame = 0; frame < 120; ++frame)
        clock.advance(1.0 / 60);
    const HUDEvent moved =
        EventBuilder{.kind = HUDKind::calendar, .content = CalendarContent{.title = "Standup moved"}}.build();
    peek.setEvent(moved);
    EXPECT_NEAR(peek.revealProgress(), 1, 1e-3);
    EXPECT_EQ(peek.accessibleName(), ModulePresentation::accessibilityLabel(moved));

    // A new event replaces the row.
    const QPointer<ModuleRowView> first = peek.moduleRow();
    peek.setEvent(EventBuilder::message(2).build());
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(peek.moduleRow(), nullptr);
}

// The hub's track and the event carry different texts and track keys, so the value read back shows
// which source the row uses: the hub's live track wins over the event's own content.
TEST_F(PeekCardViewTest, WithoutAHousingAMediaPeekIsTheMediaCardsRowOfTheHubsTrack) {
    MediaHub hub(time);
    hub.set(MediaContent{.state = MediaContent::PlayerState::playing,
                         .title = "Live title",
                         .artist = "Live artist",
                         .trackKey = "live"});
    PeekCardView& peek = card(false, 0, &hub);
    peek.setEvent(
        EventBuilder{.kind = HUDKind::media, .content = MediaContent{.title = "Event title", .trackKey = "event"}}
            .build());
    ASSERT_NE(peek.moduleRow(), nullptr);
    const auto* media = qobject_cast<const MediaView*>(peek.moduleRow()->moduleBody());
    ASSERT_NE(media, nullptr) << "the row is the media card, with its cover, artist line and playing bars";
    EXPECT_EQ(media->layout(), MediaCardLayout::row);
    EXPECT_EQ(media->accessibleValue(), "Live title, Live artist");
    EXPECT_NE(media->artworkView(), nullptr);
    EXPECT_NE(media->playingIndicator(), nullptr);
    // The search covers all descendants, so exactly two labels also rules out further text deeper
    // in the card.
    const QList<QLabel*> labels = media->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2) << "title and artist";
    for (const QLabel* label : labels) {
        EXPECT_EQ(label->foregroundRole(), QPalette::WindowText) << "not the button's text colour";
    }
}

TEST_F(PeekCardViewTest, EachNewEventSpringsInAtFullMotionOnly) {
    PeekCardView& peek = card(true);
    peek.setEvent(calendar);
    // No frame has been stepped since the event was set, so the spring is still at its start. The
    // 120 steps of 1/60 s below make two seconds, enough to settle within 0.001.
    EXPECT_DOUBLE_EQ(peek.revealProgress(), 0);
    for (int frame = 0; frame < 120; ++frame)
        clock.advance(1.0 / 60);
    EXPECT_NEAR(peek.revealProgress(), 1, 1e-3);

    // The same event again is no new event; another one replays the reveal.
    peek.setEvent(calendar);
    EXPECT_NEAR(peek.revealProgress(), 1, 1e-3);
    peek.setEvent(EventBuilder::message(2).build());
    EXPECT_DOUBLE_EQ(peek.revealProgress(), 0);

    std::uint8_t number = 3;
    for (const AnimationIntensity intensity : {AnimationIntensity::reduced, AnimationIntensity::off}) {
        setAnimation(intensity);
        // Each pass needs a new number: a repeated event would leave the progress at 1 by itself
        // and prove nothing about the setting.
        peek.setEvent(EventBuilder::message(number++).build());
        EXPECT_DOUBLE_EQ(peek.revealProgress(), 1);
        // The reveal must be skipped outright, not merely run to its end, so no value may be left
        // moving on the frame clock.
        EXPECT_FALSE(clock.hasMovingValues());
    }
}

TEST_F(PeekCardViewTest, AHeadsetShowsItsProductPictureArrivingOrItsSymbolAsTheUserPrefers) {
    PeekCardView& peek = card(true);
    peek.setEvent(
        EventBuilder{.content = BluetoothAudioContent{.deviceName = "AirPods Pro", .symbolName = "airpodspro"}}
            .build());
    EXPECT_EQ(peek.headphonePicture().resourceName, "airpods-pro");
    EXPECT_DOUBLE_EQ(peek.headphoneArrival(), 0);
    for (int frame = 0; frame < 120; ++frame)
        clock.advance(1.0 / 60);
    EXPECT_NEAR(peek.headphoneArrival(), 1, 1e-3);

    SettingsSchema document;
    document.notifications.bluetooth.artworkStyle = HeadphoneArtworkStyle::symbols;
    // The headset event stays in place; the card follows the preference change by itself and swaps
    // the poster for the symbol.
    preferences.apply(document);
    EXPECT_FALSE(peek.headphonePicture().showsPoster());
    EXPECT_EQ(peek.headphonePicture().symbol, "airpodspro");
}

TEST_F(PeekCardViewTest, AHeadsetsVideoPlaysAndItsSymbolBreathesWhileTheMotionSettingAllows) {
    PeekCardView& peek = card(true);
    // Playback depends on visibility, so the card has to be shown first; hiding it below stops the
    // player without removing it.
    peek.show();
    peek.setEvent(
        EventBuilder{.content = BluetoothAudioContent{.deviceName = "AirPods Pro", .symbolName = "airpodspro"}}
            .build());
    ASSERT_NE(peek.headphonePlayer(), nullptr);
    EXPECT_TRUE(peek.headphonePlayer()->isPlaying());
    EXPECT_DOUBLE_EQ(peek.headphoneBreath(), 1);
    peek.hide();
    EXPECT_FALSE(peek.headphonePlayer()->isPlaying());
    peek.show();

    SettingsSchema document;
    document.notifications.bluetooth.artworkStyle = HeadphoneArtworkStyle::symbols;
    preferences.apply(document);
    EXPECT_EQ(peek.headphonePlayer(), nullptr);
    // Breathing needs the event loop to run, so the test processes events until the value leaves
    // its resting 1 and fails if it does not.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return peek.headphoneBreath() != 1; }));

    // The motion setting stops it at once.
    setAnimation(AnimationIntensity::reduced);
    // No events are processed in between: the change of setting itself brings the value back to
    // rest.
    EXPECT_DOUBLE_EQ(peek.headphoneBreath(), 1);
}

TEST_F(PeekCardViewTest, ClickOpensTheEventsPageAndExpandsWhenAccepted) {
    PeekCardView& peek = card(true);
    peek.setEvent(calendar);
    // A hidden island refuses the click, but the page is chosen for the next expansion.
    const auto generation = store->expansionGeneration().value();
    peek.click();
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::today);
    EXPECT_EQ(store->expansionGeneration().value(), generation);

    ASSERT_TRUE(store->apply(HUDInput::activate()));
    // Puts the page back, so that finding `today` after the second click is that click's doing and
    // not a leftover of the first.
    navigation.selectPage(HUDPage::now);
    peek.click();
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::expanded);
    EXPECT_EQ(store->expansionGeneration().value(), generation + 1);
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::today);
}

TEST_F(PeekCardViewTest, AnUpdateAnnouncementLeavesThePageAlone) {
    PeekCardView& peek = card(true);
    // The island is made ready to accept a click, so an unchanged mode below comes from the
    // event's update action and not from a refusal as in the hidden case.
    ASSERT_TRUE(store->apply(HUDInput::activate()));
    const HUDEvent update =
        EventBuilder{.kind = HUDKind::appMessage,
                     .content = MessageContent{.title = "Update"},
                     .actions = {{.id = "update", .kind = HUDActionKind::openUpdates(), .isPrimary = true}}}
            .build();
    peek.setEvent(update);
    peek.click();
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::compact);
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::now);
}

}  // namespace
}  // namespace nimbrel
