// The media source's commands with their feedback on the hub, and its artwork requests with retries,
// over fake players and a fake artwork loader on the manual clock.
#include <cmath>
#include <limits>
#include <string>

#include "tests/app/sources/MediaSourceFixture.h"

namespace nimbrel {
namespace {

using testing_support::snapshot;
using testing_support::track;
using ActionPhase = MediaHub::ActionPhase;

class MediaSourceCommandTest : public testing_support::MediaSourceFixture {
protected:
    // Gives the outcome only if the command ends without the clock moving; while a player's
    // latency is pending it returns nullopt. The callback shares ownership of `result`, so an
    // answer that comes after the return still has somewhere to go.
    std::optional<MediaActionResult> send(const MediaAction& action) {
        auto result = std::make_shared<std::optional<MediaActionResult>>();
        source->perform(action, [result](MediaActionResult outcome) { *result = outcome; });
        main.runUntilIdle();
        return *result;
    }
};

TEST_F(MediaSourceCommandTest, ASuccessShowsProgressThenTheOutcomePollsAfterAMomentAndGoesIdle) {
    musicPlayer->answer = snapshot(track(music, "m", State::paused));
    musicPlayer->latency = Duration::milliseconds(200);
    startSource();
    advance(Duration::milliseconds(200));
    // The fake counts a fetch when it begins, so `polls + 1` below needs only the start of the
    // next poll, not its answer 200 ms later.
    const int polls = musicPlayer->fetches;
    source->perform(MediaAction::playPause());
    // Progress shows within perform() itself, before the main executor runs.
    EXPECT_EQ(actionPhase(), ActionPhase::inProgress(MediaAction::playPause()));
    advanceMilliseconds(200);
    EXPECT_EQ(actionPhase(), ActionPhase::completed(MediaAction::playPause(), MediaActionResult::success));
    advanceMilliseconds(300);
    EXPECT_EQ(musicPlayer->fetches, polls + 1);
    // The success came 300 ms ago; it stays through 300 + 799 = 1099 ms and is gone at 1100 ms.
    advanceMilliseconds(799);
    EXPECT_NE(actionPhase(), ActionPhase::idle());
    advanceMilliseconds(1);
    EXPECT_EQ(actionPhase(), ActionPhase::idle());
}

// A player is opened by name, switched off, stopped or not the one shown, and its opening shows
// nothing on the hub.
TEST_F(MediaSourceCommandTest, APlayerIsOpenedByNameWhateverIsShownOrEnabled) {
    musicPlayer->answer = snapshot(track(music, "m", State::playing));
    startSource(true, false);
    main.runUntilIdle();
    streamingPlayer->knownPresence = MediaPlayerPresence::startable;
    source->openPlayer(MediaProviderID::spotify);
    main.runUntilIdle();
    EXPECT_EQ(streamingPlayer->performed, std::vector<MediaAction>{MediaAction::openApp()});
    EXPECT_TRUE(musicPlayer->performed.empty());
    EXPECT_EQ(actionPhase(), ActionPhase::idle());

    source->stop();
    source->openPlayer(MediaProviderID::otherPlayers);
    main.runUntilIdle();
    EXPECT_EQ(musicPlayer->performed, std::vector<MediaAction>{MediaAction::openApp()});
}

// The player's line says only what is known of it, and its button opens only a player that runs or that
// it would start.
TEST_F(MediaSourceCommandTest, APlayersLineAndButtonFollowWhatIsKnownOfIt) {
    startSource(true, false);
    const struct {
        MediaPlayerPresence presence;
        std::string line;
        bool opens;
    } cases[] = {
        {MediaPlayerPresence::running, "Connected", true},
        {MediaPlayerPresence::startable, "Not running — will connect when it plays", true},
        {MediaPlayerPresence::notRunning, "Not running — will connect when it plays", false},
        {MediaPlayerPresence::unknown, "No player running", false},
        {MediaPlayerPresence::notInstalled, "Not installed", false},
    };
    // The main executor doesn't run between the cases, so both calls have to read the player's
    // presence afresh. Startable and not running share one line and differ only in the button.
    for (const auto& c : cases) {
        musicPlayer->knownPresence = c.presence;
        EXPECT_EQ(source->providerStatus(MediaProviderID::otherPlayers).toStdString(), c.line) << c.line;
        EXPECT_EQ(source->canOpenPlayer(MediaProviderID::otherPlayers), c.opens) << c.line;
    }
}

TEST_F(MediaSourceCommandTest, ProblemsShowForThreeSeconds) {
    startSource(true, false);
    musicPlayer->commandResult = MediaActionResult::automationDenied;
    EXPECT_EQ(send(MediaAction::nextTrack()), MediaActionResult::automationDenied);
    EXPECT_EQ(source->capabilities().state, CapabilityState::needsPermission);
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // A seek to NaN is answered as failed before it reaches the player, and its feedback replaces
    // the denial's.
    EXPECT_EQ(send(MediaAction::seek(notANumber)), MediaActionResult::failed);
    EXPECT_EQ(actionPhase().result, MediaActionResult::failed);
    EXPECT_EQ(musicPlayer->performed.size(), 1U);  // nothing sent for the seek
    // Both commands were sent at the same clock time, so the three seconds end after 2999 + 1 ms.
    advanceMilliseconds(2999);
    EXPECT_NE(actionPhase(), ActionPhase::idle());
    advanceMilliseconds(1);
    EXPECT_EQ(actionPhase(), ActionPhase::idle());

    musicPlayer->commandResult = MediaActionResult::success;
    // A negative position is clamped to 0 for the player, while the feedback keeps the action as
    // it was asked for, with -3.
    EXPECT_EQ(send(MediaAction::seek(-3)), MediaActionResult::success);
    EXPECT_EQ(musicPlayer->performed.back(), MediaAction::seek(0));
    EXPECT_EQ(actionPhase(), ActionPhase::completed(MediaAction::seek(-3), MediaActionResult::success));
    EXPECT_EQ(source->capabilities().state, CapabilityState::active);  // a success lifts the denial
}

TEST_F(MediaSourceCommandTest, CommandsGoToTheCurrentPlayerElseTheFirstEnabledOne) {
    struct Case {
        bool musicEnabled;
        bool streamingEnabled;
        bool streamingPlays;
        std::size_t musicCommands;
        std::size_t streamingCommands;
    };
    // With nothing playing, the first enabled player gets the command: music when both are on,
    // streaming when it is alone. In the third case the streaming track is the current one, so it
    // wins over music's earlier place.
    for (const Case& c :
         {Case{true, true, false, 1, 0}, Case{false, true, false, 0, 1}, Case{true, true, true, 0, 1}}) {
        musicPlayer->performed.clear();
        streamingPlayer->performed.clear();
        streamingPlayer->answer = c.streamingPlays ? snapshot(track(streaming, "s", State::playing))
                                                   : MediaFetchResult::notRunning();
        // The first pass stops a source that was never started, so stop() has to bear that. The
        // new answer is set before the start, and startSource() lets the first poll finish before
        // the command is sent.
        source->stop();
        startSource(c.musicEnabled, c.streamingEnabled);
        send(MediaAction::playPause());
        EXPECT_EQ(musicPlayer->performed.size(), c.musicCommands);
        EXPECT_EQ(streamingPlayer->performed.size(), c.streamingCommands);
    }
}

// The caller gets the same answer both times, but only a started source puts it on the hub, where
// it is gone after three seconds.
TEST_F(MediaSourceCommandTest, WithoutASourceOrAPlayerTheCommandAnswersNotRunning) {
    EXPECT_EQ(send(MediaAction::playPause()), MediaActionResult::notRunning);
    EXPECT_EQ(actionPhase(), ActionPhase::idle());  // a stopped source shows nothing
    startSource(false, false);
    EXPECT_EQ(send(MediaAction::playPause()), MediaActionResult::notRunning);
    EXPECT_EQ(actionPhase(), ActionPhase::completed(MediaAction::playPause(), MediaActionResult::notRunning));
    advance(Duration::seconds(3));
    EXPECT_EQ(actionPhase(), ActionPhase::idle());
}

TEST_F(MediaSourceCommandTest, OnlyTheNewestCommandOwnsTheFeedback) {
    startSource(true, false);
    musicPlayer->latency = Duration::milliseconds(100);
    source->perform(MediaAction::playPause());
    advanceMilliseconds(50);
    source->perform(MediaAction::nextTrack());
    // At 100 ms the first command's success arrives; it must not replace the progress of the
    // second, which was sent at 50 ms and ends at 150 ms.
    advanceMilliseconds(50);
    EXPECT_EQ(actionPhase(), ActionPhase::inProgress(MediaAction::nextTrack()));
    advanceMilliseconds(50);
    EXPECT_EQ(actionPhase(), ActionPhase::completed(MediaAction::nextTrack(), MediaActionResult::success));
}

TEST_F(MediaSourceCommandTest, TurningThePlayerOffVoidsItsCommandInFlight) {
    startSource(true, false);
    musicPlayer->latency = Duration::milliseconds(100);
    musicPlayer->commandResult = MediaActionResult::automationDenied;
    std::optional<MediaActionResult> outcome;
    source->perform(MediaAction::playPause(), [&outcome](MediaActionResult result) { outcome = result; });
    // The player is turned off before its denial would come back at 100 ms. The caller hears
    // notRunning instead, the hub is idle, and the denial isn't recorded against the player.
    source->updateEnabledProviders(false, true);
    advanceMilliseconds(100);
    EXPECT_EQ(outcome, MediaActionResult::notRunning);
    EXPECT_EQ(actionPhase(), ActionPhase::idle());
    EXPECT_TRUE(source->providerStatusState().deniedProviders().value().empty());
}

TEST_F(MediaSourceCommandTest, FavouriteFlipsOnlyAKnownMusicFavourite) {
    MediaContent content = track(music, "m", State::playing);
    musicPlayer->answer = snapshot(content);
    startSource();
    // track() sets no favourite state, so this toggle has nothing to flip and sends nothing; the
    // single command counted at the end belongs to the second toggle.
    source->toggleFavorite();
    content.isFavorited = false;
    musicPlayer->answer = snapshot(content);
    advance(Duration::seconds(5));
    source->toggleFavorite();
    main.runUntilIdle();
    ASSERT_EQ(musicPlayer->performed.size(), 1U);
    EXPECT_EQ(musicPlayer->performed.front(), MediaAction::setFavorite(true));
}

TEST_F(MediaSourceCommandTest, MusicArtworkIsRetriedOnItsScheduleAndReadyOnTheThirdAttempt) {
    musicPlayer->answer = snapshot(track(music, "m", State::paused));
    // Any bytes count as a picture for the fake loader. The attempts fall at 0, 700 and 700 + 2300
    // = 3000 ms, and the third one finds the bytes.
    musicPlayer->artworkAnswers = {std::nullopt, std::nullopt, std::string("bytes")};
    startSource(true, false);
    EXPECT_EQ(artworkPhase(), MediaHub::ArtworkPhase::loading("m"));
    EXPECT_TRUE(source->hub().isArtworkLoading());
    advanceMilliseconds(700);
    EXPECT_EQ(musicPlayer->artworkFetches, 2);
    advanceMilliseconds(2299);
    EXPECT_EQ(musicPlayer->artworkFetches, 2);
    advanceMilliseconds(1);
    EXPECT_EQ(artworkPhase(), MediaHub::ArtworkPhase::ready("m"));
    EXPECT_TRUE(source->hub().artworkAccentColor().value().has_value());
}

TEST_F(MediaSourceCommandTest, StreamingArtworkGivesUpAfterOneRetryAndTriesANewAddressOnlyOnce) {
    streamingPlayer->answer = snapshot(track(streaming, "s", State::paused));
    artwork->goodURLs = {"https://art.example/s.jpg"};
    startSource(false, true);
    advanceMilliseconds(700);
    EXPECT_EQ(artworkPhase(), MediaHub::ArtworkPhase::unavailable("s"));
    // The first attempt and the retry at 700 ms, both without an address and without bytes from
    // the player.
    EXPECT_EQ(artwork->requestedURLs.size(), 2U);

    advance(Duration::seconds(10));  // same track, still no address: no new request
    EXPECT_EQ(artwork->requestedURLs.size(), 2U);
    // An address that appears for the same track earns a third request, which succeeds; later
    // polls with the same address add none.
    streamingPlayer->answer = snapshot(track(streaming, "s", State::paused), "https://art.example/s.jpg");
    advance(Duration::seconds(10));
    EXPECT_EQ(artworkPhase(), MediaHub::ArtworkPhase::ready("s"));
    advance(Duration::seconds(10));
    EXPECT_EQ(artwork->requestedURLs.size(), 3U);
}

TEST_F(MediaSourceCommandTest, ASkippedTrackOrAStopEndsTheRequestWithoutWriting) {
    musicPlayer->answer = snapshot(track(music, "a", State::playing));
    startSource(true, false);
    advanceMilliseconds(1000);  // the first track's request waits for its third attempt
    musicPlayer->answer = snapshot(track(music, "b", State::playing));
    source->noteHUDInteractive(true);
    main.runUntilIdle();
    EXPECT_EQ(artworkPhase(), MediaHub::ArtworkPhase::loading("b"));
    // Single seconds, because advance() moves the clock before it runs the main executor: a
    // retry's wait starts only after the attempt before it, so one jump of nine seconds would not
    // give the later waits time to pass.
    for (int second = 0; second < 9; ++second) {
        advance(Duration::seconds(1));
    }
    EXPECT_EQ(musicPlayer->artworkFetches, 2 + 4);  // two for the first track, four for the second
    EXPECT_EQ(artworkPhase(), MediaHub::ArtworkPhase::unavailable("b"));

    musicPlayer->answer = snapshot(track(music, "c", State::playing));
    // The fake indexes its answers by the running count of fetches. Six are used up, so the third
    // track's attempts would read places 6 and 7, both empty, and then 8, the bytes. A request
    // that survived the stop would therefore end with a picture during the ten seconds below.
    musicPlayer->artworkAnswers.assign(8, std::nullopt);
    musicPlayer->artworkAnswers.push_back(std::string("bytes"));
    advance(Duration::seconds(1));
    ASSERT_EQ(artworkPhase(), MediaHub::ArtworkPhase::loading("c"));
    source->stop();
    for (int second = 0; second < 10; ++second) {
        advance(Duration::seconds(1));
    }
    EXPECT_EQ(artworkPhase(), MediaHub::ArtworkPhase::empty());
    // Six from before and the third track's first attempt.
    EXPECT_EQ(musicPlayer->artworkFetches, 7);
}

}  // namespace
}  // namespace nimbrel
