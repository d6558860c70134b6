// The media source's polls on the manual clock: their rhythm, which player is shown, how failures are
// tolerated, announcements, the enabled players, suppression by the frontmost player and title cleaning.
#include "tests/app/sources/MediaSourceFixture.h"

namespace nimbrel {
namespace {

using testing_support::snapshot;
using testing_support::track;

// Drives one media source with two fake players, whose answers, latencies and fetch counts the
// tests set and read. A test sets an answer, moves the manual clock or sends the source a notice,
// then checks the shown key, the readiness or the announcements. A new answer has no effect until
// the next poll fetches it, so the order of setting and advancing matters. The length of each
// advance follows from what the last poll saw: 5 s after a playing track, 10 s otherwise. Fetch
// counts tell a poll that asked nobody from one whose answer changed nothing.
class MediaSourcePollTest : public testing_support::MediaSourceFixture {};

TEST_F(MediaSourcePollTest, PausesTenSecondsIdleFiveWhilePlayingAndOneWhileTheIslandIsOpen) {
    startSource(true, false);
    EXPECT_EQ(musicPlayer->fetches, 1);  // the first poll comes at once
    advance(Duration::seconds(9));
    EXPECT_EQ(musicPlayer->fetches, 1);
    // Set at 9 s but seen only by the poll at 10 s, which then shortens the pause, so the third
    // fetch falls at 15 s.
    musicPlayer->answer = snapshot(track(music, "a", State::playing));
    advance(Duration::seconds(1));
    EXPECT_EQ(musicPlayer->fetches, 2);
    advance(Duration::seconds(5));
    EXPECT_EQ(musicPlayer->fetches, 3);

    source->noteHUDInteractive(true);  // polls at once, and the loop goes to 1 s from its next pass
    source->noteHUDInteractive(true);
    main.runUntilIdle();
    EXPECT_EQ(musicPlayer->fetches, 4);
    // The loop is still in the 5 s pause it began at 15 s. The extra poll does not restart that
    // pause, so the next fetch comes at 20 s, and only then does the 1 s rhythm give the one at 21
    // s.
    advance(Duration::seconds(5));
    EXPECT_EQ(musicPlayer->fetches, 5);
    advance(Duration::seconds(1));
    EXPECT_EQ(musicPlayer->fetches, 6);
    source->noteHUDInteractive(false);
    main.runUntilIdle();
    EXPECT_EQ(musicPlayer->fetches, 6);
}

TEST_F(MediaSourcePollTest, APlayingPlayerWinsAndTheCurrentOneIsAskedFirst) {
    musicPlayer->answer = snapshot(track(music, "m", State::playing));
    streamingPlayer->answer = snapshot(track(streaming, "s", State::playing));
    startSource();
    EXPECT_EQ(shownKey(), "m");
    EXPECT_EQ(streamingPlayer->fetches, 0);  // a playing answer ends the poll

    // A paused answer does not end the poll, so the streaming player is asked in the same pass and
    // its playing track wins. From then on it is the current player, and its playing answer keeps
    // the music player from being asked a third time.
    musicPlayer->answer = snapshot(track(music, "m", State::paused));
    advance(Duration::seconds(5));
    EXPECT_EQ(shownKey(), "s");  // playing beats the current player's pause

    musicPlayer->answer = snapshot(track(music, "m", State::playing));
    advance(Duration::seconds(5));
    EXPECT_EQ(shownKey(), "s");  // the current player is asked first now
    EXPECT_EQ(musicPlayer->fetches, 2);
}

// The polls at 10 s and 20 s count as failures one and two and leave the card alone; the one at 30
// s empties it. Even that third poll does not put the other player's paused track in its place.
TEST_F(MediaSourcePollTest, TheCardSurvivesTwoFailuresOfItsPlayerAndClearsAtTheThird) {
    musicPlayer->answer = snapshot(track(music, "m", State::paused));
    startSource();
    ASSERT_EQ(shownKey(), "m");
    musicPlayer->answer = MediaFetchResult::failed();
    streamingPlayer->answer = snapshot(track(streaming, "s", State::paused));
    advance(Duration::seconds(10));
    advance(Duration::seconds(10));
    EXPECT_EQ(shownKey(), "m");  // the other player's paused track does not take over
    advance(Duration::seconds(10));
    EXPECT_EQ(shownKey(), std::nullopt);
}

TEST_F(MediaSourcePollTest, AnotherPlayingPlayerTakesOverFromAFailingOne) {
    musicPlayer->answer = snapshot(track(music, "m", State::paused));
    startSource();
    // One failure is enough here: the tolerance for a failing player holds back a paused rival,
    // not a playing one.
    musicPlayer->answer = MediaFetchResult::failed();
    streamingPlayer->answer = snapshot(track(streaming, "s", State::playing));
    advance(Duration::seconds(10));
    EXPECT_EQ(shownKey(), "s");
}

TEST_F(MediaSourcePollTest, NotRunningClearsAtOnceAndDenialIsReportedUntilTheNextAnswer) {
    musicPlayer->answer = snapshot(track(music, "m", State::playing));
    startSource();
    // Not running is an answer and not a failure, so a single poll clears the card and the player
    // still reads as connected. The refusal of the other player alone turns the whole source to
    // needing permission.
    musicPlayer->answer = MediaFetchResult::notRunning();
    streamingPlayer->answer = MediaFetchResult::automationDenied();
    advance(Duration::seconds(5));
    EXPECT_EQ(shownKey(), std::nullopt);
    EXPECT_EQ(source->capabilities().state, CapabilityState::needsPermission);
    EXPECT_EQ(source->capabilities().detail, "Media player: connected; Spotify: control refused");
    EXPECT_EQ(source->providerStatus(MediaProviderID::spotify).toStdString(), "The player refused to be controlled.");

    streamingPlayer->answer = MediaFetchResult::stopped();
    // Nothing plays after the last poll, so the next one is 10 s away. A stopped player also
    // counts as an answer and lifts the refusal, although nothing is shown.
    advance(Duration::seconds(10));
    EXPECT_EQ(source->capabilities().state, CapabilityState::active);
}

// The readiness names a player by what it is, also one the source has no provider for.
TEST_F(MediaSourcePollTest, APlayerWithoutAProviderIsNamedByItsSwitch) {
    const auto onlyMusic =
        MediaSource::create(clock, main, workspace, {{MediaProviderID::otherPlayers, musicPlayer}}, artwork);
    // Both switches are on while only one provider was handed over, so the second player appears
    // in the detail without a state and its own status line is empty.
    onlyMusic->updateEnabledProviders(true, true);
    onlyMusic->start();
    EXPECT_EQ(onlyMusic->capabilities().detail, "Media player: connected; Spotify");
    EXPECT_EQ(onlyMusic->providerStatus(MediaProviderID::spotify).toStdString(), "");
    // This source is local to the test, so it is stopped and its queued work run out before the
    // handle goes out of scope.
    onlyMusic->stop();
    main.runUntilIdle();
}

TEST_F(MediaSourcePollTest, WithNoPlayerEnabledNothingIsAskedAndBothLinesReadOff) {
    startSource(false, false);
    // Long enough for three idle polls at 10 s each, had the loop asked anyone.
    advance(Duration::seconds(30));
    EXPECT_EQ(musicPlayer->fetches + streamingPlayer->fetches, 0);
    EXPECT_EQ(source->capabilities(), (SourceCapabilities{.sourceID = SourceID::media()}));
    EXPECT_EQ(source->providerStatus(MediaProviderID::otherPlayers).toStdString(), "Off");
    EXPECT_EQ(source->providerStatus(MediaProviderID::spotify).toStdString(), "Off");
}

TEST_F(MediaSourcePollTest, ATrackIsAnnouncedWhenItStartsPlayingAndAgainAfterItWasGone) {
    musicPlayer->answer = snapshot(track(music, "a", State::paused));
    startSource(true, false);
    EXPECT_EQ(announcements(), 0U);
    // The advances follow the state last seen: playing is found at 10 s, the pause at 15 s and the
    // resume at 25 s. That makes one announcement, since the same key never left the card in
    // between.
    musicPlayer->answer = snapshot(track(music, "a", State::playing));
    advance(Duration::seconds(10));
    musicPlayer->answer = snapshot(track(music, "a", State::paused));
    advance(Duration::seconds(5));
    musicPlayer->answer = snapshot(track(music, "a", State::playing));
    advance(Duration::seconds(10));
    EXPECT_EQ(announcements(), 1U);  // a pause and resume is not news

    // Unlike a pause, a stop takes the track away, so the same key counts as new when it plays
    // again.
    musicPlayer->answer = MediaFetchResult::stopped();
    advance(Duration::seconds(5));
    musicPlayer->answer = snapshot(track(music, "a", State::playing));
    advance(Duration::seconds(10));
    ASSERT_EQ(announcements(), 2U);
    const HUDEvent& event = received->events.back();
    EXPECT_EQ(event.semanticKey(), "media.nowplaying");
    EXPECT_EQ(event.sensitivity(), DataSensitivity::personalMetadata);
}

TEST_F(MediaSourcePollTest, ThePlayersChangesWithinAWhileBringOnePollForward) {
    source->notePlayerChanged();
    advance(Duration::seconds(1));
    EXPECT_EQ(musicPlayer->fetches, 0) << "nothing is asked before the source starts";

    startSource(true, false);
    source->notePlayerChanged();
    // The second notice comes 150 ms after the first and does not push the poll back: it still
    // falls at 200 ms. The further 200 ms pass the 350 ms mark, where a poll of the second
    // notice's own would have shown.
    advanceMilliseconds(150);
    source->notePlayerChanged();
    EXPECT_EQ(musicPlayer->fetches, 1);
    advanceMilliseconds(50);
    EXPECT_EQ(musicPlayer->fetches, 2) << "the changes of 0.2 s are one poll";
    advanceMilliseconds(200);
    EXPECT_EQ(musicPlayer->fetches, 2);

    source->notePlayerChanged();
    advanceMilliseconds(200);
    EXPECT_EQ(musicPlayer->fetches, 3) << "a later change polls again";
    source->notePlayerChanged();
    source->stop();
    advance(Duration::seconds(1));
    EXPECT_EQ(musicPlayer->fetches, 3) << "the stop drops the poll a change was to bring";
}

TEST_F(MediaSourcePollTest, AChangeOfPlayersDuringAPollDropsItsAnswersAndPollsOnceMore) {
    musicPlayer->answer = snapshot(track(music, "m", State::playing));
    musicPlayer->latency = Duration::seconds(1);
    startSource(true, false);
    source->updateEnabledProviders(true, true);  // while the first poll waits for Music
    source->noteHUDInteractive(true);            // a third request collapses into the same follow-up
    // The changed players do not start a second fetch beside the one in flight. At 1 s the old
    // answer arrives, is dropped and the single follow-up begins, which needs another second of
    // latency before the key appears.
    main.runUntilIdle();
    EXPECT_EQ(musicPlayer->fetches, 1);
    advance(Duration::seconds(1));
    EXPECT_EQ(shownKey(), std::nullopt);  // dropped
    EXPECT_EQ(musicPlayer->fetches, 2);
    advance(Duration::seconds(1));
    EXPECT_EQ(shownKey(), "m");
    EXPECT_EQ(musicPlayer->fetches, 2);
}

TEST_F(MediaSourcePollTest, TurningOffTheShownPlayerClearsTheCardButTurningOffTheOtherKeepsIt) {
    musicPlayer->answer = snapshot(track(music, "m", State::playing));
    startSource();
    source->updateEnabledProviders(true, false);
    main.runUntilIdle();
    EXPECT_EQ(shownKey(), "m");
    source->updateEnabledProviders(false, true);
    // Checked before the executor runs: the card and its artwork go within the call itself, not
    // with the next poll. The poll that follows asks the streaming player for the first time, as
    // the playing music player had ended the earlier ones.
    EXPECT_EQ(shownKey(), std::nullopt);
    EXPECT_EQ(artworkPhase(), MediaHub::ArtworkPhase::empty());
    main.runUntilIdle();
    EXPECT_EQ(streamingPlayer->fetches, 1);
}

TEST_F(MediaSourcePollTest, TheFrontmostPlayerSuppressesItsCardOnlyWhenTheSettingAsks) {
    musicPlayer->answer = snapshot(track(music, "m", State::playing));
    musicPlayer->application = "org.example.Player";
    workspace.frontmost = "org.example.Player";
    startSource();
    EXPECT_FALSE(source->hub().isSuppressedBySourceApp().value());
    // Both the setting and the activation notice are judged at once, with no poll or executor run
    // between them and the check.
    source->setActivitySettings({.hideWhileSourceAppIsActive = true});
    EXPECT_TRUE(source->hub().isSuppressedBySourceApp().value());
    workspace.frontmost = "org.example.editor";
    source->noteApplicationActivated();
    EXPECT_FALSE(source->hub().isSuppressedBySourceApp().value());
    EXPECT_EQ(shownKey(), "m");  // suppression only hides

    // A player that names no application is never the one in front, not even when no application is.
    musicPlayer->application.reset();
    workspace.frontmost.reset();
    source->noteApplicationActivated();
    EXPECT_FALSE(source->hub().isSuppressedBySourceApp().value());
}

TEST_F(MediaSourcePollTest, TitleCleaningChangesTheTitleAtOnceAndKeepsThePositionRunning) {
    musicPlayer->answer = snapshot(track(music, "m", State::playing, "Song (Remastered 2011)"));
    startSource(true, false);
    const std::size_t announced = announcements();
    // The next poll is due only at 5 s, so this position is run forward from the first answer and
    // not fetched anew.
    advance(Duration::seconds(3));
    EXPECT_DOUBLE_EQ(source->hub().currentPositionSeconds(), 13);

    source->setActivitySettings({.hideTitleExtras = true});
    EXPECT_EQ(shown()->title, "Song");
    EXPECT_DOUBLE_EQ(source->hub().currentPositionSeconds(), 13);
    // Default settings bring the full title back without a poll, so the source must keep the
    // uncleaned title. Neither switch counts as a new track.
    source->setActivitySettings({});
    EXPECT_EQ(shown()->title, "Song (Remastered 2011)");
    EXPECT_DOUBLE_EQ(source->hub().currentPositionSeconds(), 13);
    main.runUntilIdle();
    EXPECT_EQ(announcements(), announced);
}

TEST_F(MediaSourcePollTest, StopClearsEverythingAndAStartPollsAtOnceWithAnEmptyCard) {
    musicPlayer->answer = snapshot(track(music, "m", State::playing));
    startSource();
    source->stop();
    EXPECT_EQ(shownKey(), std::nullopt);
    EXPECT_EQ(source->capabilities().state, CapabilityState::disabled);
    EXPECT_GE(artwork->cacheClears, 1);
    // Three idle pauses pass without a fetch, which shows that the stop ended the loop as well as
    // clearing the card.
    advance(Duration::seconds(30));
    EXPECT_EQ(musicPlayer->fetches, 1);
    startSource();
    EXPECT_EQ(musicPlayer->fetches, 2);
    EXPECT_EQ(shownKey(), "m");
}

TEST_F(MediaSourcePollTest, AWakeVoidsThePollUnderWayAndAsksAgainAtOnce) {
    musicPlayer->answer = snapshot(track(music, "m", State::playing));
    musicPlayer->latency = Duration::seconds(2);
    startSource(true, false);
    // In contrast to a change of players, a wake does not wait for the fetch in flight. Both
    // fetches began at the same clock time, so both are due after 2 s, and the void one must not
    // bring a third.
    source->noteWake();
    main.runUntilIdle();
    EXPECT_EQ(musicPlayer->fetches, 2);  // the asking begins again at once, the old poll is void
    advance(Duration::seconds(2));
    EXPECT_EQ(shownKey(), "m");
    EXPECT_EQ(musicPlayer->fetches, 2);
}

}  // namespace
}  // namespace nimbrel
