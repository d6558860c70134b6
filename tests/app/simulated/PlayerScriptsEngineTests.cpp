/*
 * Runs the players' scripts on a simulated system and checks both what is answered and what
 * changes in the players. A test sets up the system's state, a runner hands the script to the
 * simulated engine, and the raw result is turned into a fetch, action or artwork result. The first
 * fixture does all of this on the test's thread, by turning two manual executors. The second gives
 * the runner a real thread and a player that hangs, so that time-out, cancelling, stopping and
 * destroying the runner can be tested; its clock moves only when a test advances it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "platform/executors/SerialThreadExecutor.h"
#include "platform/simulated/MediaRunResults.h"
#include "platform/simulated/PlayerScripts.h"
#include "platform/simulated/ScriptRunner.h"
#include "platform/simulated/SimulatedScriptEngine.h"
#include "tests/support/AwaitedRun.h"
#include "tests/support/ConditionWait.h"

namespace nimbrel {
namespace {

using testing_support::awaitRun;
using testing_support::waitUntil;

// Every script of the players, run through a runner on the simulated engine.
class PlayerScriptsEngineTests : public ::testing::Test {
protected:
    // Both players start alike, playing the first of two tracks, so a difference between their
    // answers comes from their scripts and not from the data.
    PlayerScriptsEngineTests() {
        system.update([](SimulatedSystemState& state) {
            state.applications.running = {"org.gnome.Music", "com.spotify.Client"};
            const SimulatedTrack song{.name = "Song",
                                      .artist = "Band",
                                      .album = "LP",
                                      .durationSeconds = 200,
                                      .id = "ID1",
                                      .artworkURL = "https://i.example/1",
                                      .artworkData = "PNG",
                                      .favorited = false};
            // This track has no artwork data, which the artwork test relies on when it moves to
            // index 1.
            const SimulatedTrack other{.name = "Other", .durationSeconds = 100, .id = "ID2"};
            for (auto* player : {&state.players.music, &state.players.spotify}) {
                player->playback = SimulatedPlayerState::Playback::playing;
                player->tracks = {song, other};
                player->positionSeconds = 12.5;
                player->shuffle = true;
            }
        });
    }

    // Runs one script to its end on the calling thread. The order matters: the script's work is
    // queued on the runner's executor, and its reply reaches the reply executor only after that
    // has run. If no answer has come by then, value() throws and the test fails instead of reading
    // an empty result.
    ScriptTextResult run(const PlayerScripts::PlayerScript& script) {
        std::optional<ScriptTextResult> result;
        spawn(awaitRun(runner.runString(script.text, script.cacheKey), &result)).detach();
        runnerExecutor->runUntilIdle();
        replyExecutor->runUntilIdle();
        return result.value();
    }

    MediaFetchResult fetch(MediaProviderID player) {
        return MediaRunResults::fetchResult(run(PlayerScripts::metadataQuery(player)),
                                            PlayerScripts::contentProvider(player));
    }

    // Not each pair of player and action need have a script; value() throws for one without, so a
    // test must ask only for commands the player has.
    MediaActionResult perform(MediaProviderID player, const MediaAction& action) {
        return MediaRunResults::actionResult(run(PlayerScripts::commandRequest(player, action).value()));
    }

    // These return copies, so a test calls them again after each command to see its effect.
    SimulatedPlayerState musicPlayer() const { return system.state().players.music; }
    SimulatedPlayerState spotifyPlayer() const { return system.state().players.spotify; }

    SimulatedSystem system;
    ManualTimeSource time;
    std::shared_ptr<ManualExecutor> runnerExecutor = std::make_shared<ManualExecutor>();
    std::shared_ptr<ManualExecutor> replyExecutor = std::make_shared<ManualExecutor>();
    // Declared last because its initialiser uses the members above; it is also destroyed first,
    // while they still exist.
    ScriptRunner runner{std::make_shared<SimulatedScriptEngine>(system, time, replyExecutor), runnerExecutor,
                        *replyExecutor};
};

TEST_F(PlayerScriptsEngineTests, readsMusicsTrackThroughItsMetadataScript) {
    const auto result = fetch(MediaProviderID::otherPlayers);
    ASSERT_EQ(result.kind(), MediaFetchResult::Case::snapshot);
    const MediaContent& content = result.content()->content;
    EXPECT_EQ(content.title, "Song");
    EXPECT_EQ(content.album, "LP");
    EXPECT_EQ(content.positionSeconds, 12.5);
    EXPECT_EQ(content.durationSeconds, 200.0);
    EXPECT_EQ(content.trackKey, "appleMusic:ID1");
    EXPECT_EQ(content.shuffleEnabled, true);
    EXPECT_EQ(content.isFavorited, false);
}

// Spotify's duration travels in milliseconds, so the track's 200 seconds are sent as 200000 and
// must come back as 200.
TEST_F(PlayerScriptsEngineTests, readsTheStreamingPlayersTrackWithMillisecondsAndArtworkAddress) {
    const auto result = fetch(MediaProviderID::spotify);
    ASSERT_EQ(result.kind(), MediaFetchResult::Case::snapshot);
    EXPECT_EQ(result.content()->content.durationSeconds, 200.0);
    EXPECT_EQ(result.content()->artworkURL, "https://i.example/1");
}

TEST_F(PlayerScriptsEngineTests, keepsFieldsInPlaceWhenATitleHoldsSeparators) {
    system.update([](SimulatedSystemState& state) {
        // The literal is split because a hex escape takes in all hex digits that follow: "\x1fB"
        // would be read as the single escape 1fb.
        state.players.music.tracks[0].name =
            "A\x1f"
            "B\x1e";
    });
    const auto result = fetch(MediaProviderID::otherPlayers);
    ASSERT_EQ(result.kind(), MediaFetchResult::Case::snapshot);
    // Each separator in the title has become a space. Left in, character 31 would split the title
    // into two fields and push the later ones, the id among them, one place on; the key below
    // shows that the id stayed put.
    EXPECT_EQ(result.content()->content.title, "A B ");
    EXPECT_EQ(result.content()->content.trackKey, "appleMusic:ID1");
}

TEST_F(PlayerScriptsEngineTests, answersStoppedAndFailsAMissingTrackRead) {
    system.update([](SimulatedSystemState& state) {
        state.players.music.playback = SimulatedPlayerState::Playback::stopped;
        // There are only two tracks, at 0 and 1, so index 7 names none. The player is still
        // playing, and the read must fail rather than answer stopped.
        state.players.spotify.currentTrack = 7;
    });
    EXPECT_EQ(fetch(MediaProviderID::otherPlayers).kind(), MediaFetchResult::Case::stopped);
    EXPECT_EQ(fetch(MediaProviderID::spotify).kind(), MediaFetchResult::Case::failed);
}

// The steps build on each other: the track moves forward and then back to 0, so that the favorite
// mark lands on tracks[0], and shuffling, on at the start, is switched off first so that the
// change can be seen.
TEST_F(PlayerScriptsEngineTests, carriesOutEveryCommandOfBothPlayers) {
    using enum MediaProviderID;
    EXPECT_EQ(perform(otherPlayers, MediaAction::playPause()), MediaActionResult::success);
    EXPECT_EQ(musicPlayer().playback, SimulatedPlayerState::Playback::paused);
    EXPECT_EQ(perform(otherPlayers, MediaAction::nextTrack()), MediaActionResult::success);
    EXPECT_EQ(musicPlayer().currentTrack, 1U);
    EXPECT_EQ(perform(otherPlayers, MediaAction::previousTrack()), MediaActionResult::success);
    EXPECT_EQ(musicPlayer().currentTrack, 0U);
    EXPECT_EQ(perform(otherPlayers, MediaAction::setShuffle(false)), MediaActionResult::success);
    EXPECT_EQ(musicPlayer().shuffle, false);
    EXPECT_EQ(perform(otherPlayers, MediaAction::setShuffle(true)), MediaActionResult::success);
    EXPECT_EQ(perform(otherPlayers, MediaAction::setFavorite(true)), MediaActionResult::success);
    EXPECT_EQ(musicPlayer().tracks[0].favorited, true);
    EXPECT_EQ(perform(otherPlayers, MediaAction::setFavorite(false)), MediaActionResult::success);
    EXPECT_EQ(musicPlayer().tracks[0].favorited, false);
    // The position is sent in whole seconds, so 83.5 arrives as 84.
    EXPECT_EQ(perform(otherPlayers, MediaAction::seek(83.5)), MediaActionResult::success);
    EXPECT_EQ(musicPlayer().positionSeconds, 84);

    EXPECT_EQ(perform(spotify, MediaAction::playPause()), MediaActionResult::success);
    EXPECT_EQ(perform(spotify, MediaAction::nextTrack()), MediaActionResult::success);
    EXPECT_EQ(perform(spotify, MediaAction::previousTrack()), MediaActionResult::success);
    EXPECT_EQ(perform(spotify, MediaAction::setShuffle(false)), MediaActionResult::success);
    // A target beyond the range is cut to 2147483647 rather than overflowing; the track's 200
    // seconds do not limit it.
    EXPECT_EQ(perform(spotify, MediaAction::seek(5'000'000'000.0)), MediaActionResult::success);
    EXPECT_EQ(spotifyPlayer().positionSeconds, 2147483647);
    EXPECT_EQ(spotifyPlayer().playback, SimulatedPlayerState::Playback::paused);
}

TEST_F(PlayerScriptsEngineTests, refusesShufflingWhereTheContextAllowsNone) {
    // An empty shuffle value, unlike false, means that the player cannot shuffle at the moment, so
    // the command must report failure.
    system.update([](SimulatedSystemState& state) { state.players.spotify.shuffle.reset(); });
    EXPECT_EQ(perform(MediaProviderID::spotify, MediaAction::setShuffle(true)), MediaActionResult::failed);
}

TEST_F(PlayerScriptsEngineTests, fetchesMusicsArtworkBytesAndNothingWithoutArtwork) {
    // The same turning of the executors as in run(), but through runData, since artwork comes back
    // as bytes.
    const auto artwork = [&] {
        std::optional<ScriptResult<std::string>> result;
        const auto script = PlayerScripts::artworkQuery();
        spawn(awaitRun(runner.runData(script.text, script.cacheKey), &result)).detach();
        runnerExecutor->runUntilIdle();
        replyExecutor->runUntilIdle();
        return MediaRunResults::artworkData(result.value());
    };
    EXPECT_EQ(artwork(), "PNG");
    system.update([](SimulatedSystemState& state) { state.players.music.currentTrack = 1; });
    EXPECT_EQ(artwork(), std::nullopt);
}

// The two calls meet a missing player in different ways: the first script finds that it quit just
// before the script ran, the second that it has been gone since.
TEST_F(PlayerScriptsEngineTests, answersNotRunningWhenThePlayerQuitsBeforeTheScript) {
    system.update([](SimulatedSystemState& state) { state.players.music.quitsBeforeNextScript = true; });
    EXPECT_EQ(fetch(MediaProviderID::otherPlayers).kind(), MediaFetchResult::Case::notRunning);
    EXPECT_FALSE(system.state().applications.isRunning("org.gnome.Music"));
    EXPECT_EQ(perform(MediaProviderID::otherPlayers, MediaAction::playPause()), MediaActionResult::notRunning);
}

TEST_F(PlayerScriptsEngineTests, reportsRefusedAutomation) {
    system.update([](SimulatedSystemState& state) { state.players.spotify.automationDenied = true; });
    EXPECT_EQ(fetch(MediaProviderID::spotify).kind(), MediaFetchResult::Case::automationDenied);
    EXPECT_EQ(perform(MediaProviderID::spotify, MediaAction::nextTrack()), MediaActionResult::automationDenied);
}

TEST_F(PlayerScriptsEngineTests, failsToCompileAnyOtherText) {
    const auto error = [&](std::string text) {
        // No cache key is given, so only the text can identify the script; std::get throws if the
        // run gave a text instead of an error.
        return std::get<ScriptRunError>(run({.text = std::move(text)})).kind();
    };
    auto metadata = PlayerScripts::metadataQuery(MediaProviderID::otherPlayers).text;
    // Changing a single character at the end shows that a text of the right length and beginning
    // is not enough.
    metadata.back() = 'L';
    EXPECT_EQ(error(metadata), ScriptRunError::Case::compilationFailed);
    EXPECT_EQ(error("tell application \"Music\" to playpause"), ScriptRunError::Case::compilationFailed);
    EXPECT_EQ(error("do shell script \"x\""), ScriptRunError::Case::compilationFailed);
}

// A hanging Music player on a runner of its own thread, its time-out's sleep kept on the reply executor
// (the main executor in the program); `hang()` starts its metadata script and waits until the script
// sleeps on the time source.
class PlayerScriptsHangingTests : public ::testing::Test {
protected:
    PlayerScriptsHangingTests() {
        system.update([](SimulatedSystemState& state) {
            state.applications.running = {"org.gnome.Music"};
            state.players.music.hangs = true;
        });
    }

    // On return the script is known to be asleep, so a test can advance the clock or cancel
    // without racing the runner's thread. The reply executor has to be turned while waiting, as
    // the sleep is started there. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    TaskHandle hang() {
        const auto script = PlayerScripts::metadataQuery(MediaProviderID::otherPlayers);
        TaskHandle task = spawn(awaitRun(runner->runString(script.text, script.cacheKey), &result));
        EXPECT_TRUE(waitUntil([&] { return time.pendingSleeperCount() > 0; }, runReplies)) << "the script never hung";
        return task;
    }

    // Waits for the run's reply on the reply executor.
    void awaitReply() {
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, runReplies));
    }

    // Passed to waitUntil as the work to do between checks; it tells whether anything ran. It may
    // stand before the reply member because it reads that member only when called.
    const std::function<bool()> runReplies = [this] { return reply->runUntilIdle() > 0; };

    SimulatedSystem system;
    ManualTimeSource time;
    std::shared_ptr<ManualExecutor> reply = std::make_shared<ManualExecutor>();
    std::optional<ScriptTextResult> result;
    // Last, so that it is destroyed first: this joins its thread while the system, the clock and
    // the result are still there for the script to use.
    std::unique_ptr<ScriptRunner> runner = std::make_unique<ScriptRunner>(
        std::make_shared<SimulatedScriptEngine>(system, time, reply), std::make_shared<SerialThreadExecutor>(), *reply);
};

TEST_F(PlayerScriptsHangingTests, failsWithTheTimeOutErrorOnceThreeSecondsHavePassed) {
    const TaskHandle task = hang();
    // 2999 milliseconds are one short of the limit; turning the executor would deliver a time-out
    // that came early. One more millisecond makes 3000, after which the reply must cross from the
    // runner's thread, hence the wait.
    time.advance(Duration::milliseconds(2999));
    reply->runUntilIdle();
    EXPECT_FALSE(result);
    time.advance(Duration::milliseconds(1));
    awaitReply();
    EXPECT_EQ(std::get<ScriptRunError>(*result), ScriptRunError::ofExecutionError(-1712));
}

// Neither a cancelled run nor a runner that goes waits for a time-out that nobody may ever deliver (the
// program's clock wakes through the main loop, which no longer turns while the program ends).
TEST_F(PlayerScriptsHangingTests, stopsWaitingWhenItsRunIsCancelledOrItsRunnerGoes) {
    TaskHandle task = hang();
    // The clock is not advanced in this test, so only the cancelling can end the sleep.
    task.cancel();
    awaitReply();
    EXPECT_EQ(time.pendingSleeperCount(), 0U) << "the script's sleep is cancelled with it";

    // Both runs write to the same member; without this the later check could pass on the first
    // run's answer.
    result.reset();
    const TaskHandle second = hang();
    runner.reset();  // joins the runner's thread: returns only once the script has stopped waiting
    reply->runUntilIdle();
    EXPECT_EQ(time.pendingSleeperCount(), 0U);
    ASSERT_TRUE(result);
    EXPECT_EQ(std::get<ScriptRunError>(*result), ScriptRunError::ofExecutionError(-1712));
}

// Once stop() returns, the hanging script's reply and the end of its sleep wait on the reply executor,
// so one turn of it settles everything; a later run never reaches the engine or the runner's thread.
TEST_F(PlayerScriptsHangingTests, aStoppedRunnerOwesNothingFromItsThreadAndAnswersLaterRunsCancelled) {
    const TaskHandle task = hang();
    runner->stop();
    reply->runUntilIdle();
    EXPECT_EQ(time.pendingSleeperCount(), 0U);
    ASSERT_TRUE(result);
    EXPECT_EQ(std::get<ScriptRunError>(*result), ScriptRunError::ofExecutionError(-1712));

    // With the hang lifted, the script could now succeed, so a cancelled answer shows that the
    // stopped runner turned it away. Turning the reply executor once, without waiting for a
    // thread, must be enough to deliver it.
    system.update([](SimulatedSystemState& state) { state.players.music.hangs = false; });
    result.reset();
    const auto script = PlayerScripts::metadataQuery(MediaProviderID::otherPlayers);
    const TaskHandle later = spawn(awaitRun(runner->runString(script.text, script.cacheKey), &result));
    reply->runUntilIdle();
    ASSERT_TRUE(result);
    EXPECT_EQ(std::get<ScriptRunError>(*result), ScriptRunError::cancelled());
}

}  // namespace
}  // namespace nimbrel
