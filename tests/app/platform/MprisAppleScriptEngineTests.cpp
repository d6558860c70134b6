/*
 * Checks that the program's player scripts, run by the MPRIS engine, read and steer media players
 * over D-Bus. A test puts players on a private bus, sets their properties and sends a script
 * through fetch, perform, artwork or run. These share execute, which compiles the script and runs
 * it while the event loop serves the players; the reply then goes through the program's own result
 * parsing, so script, engine and parser are tested together. Commands are also checked by the
 * calls the player recorded.
 */
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include <QDBusObjectPath>

#include "core/concurrency/ManualExecutor.h"
#include "core/media/AppleScriptText.h"
#include "core/media/MediaRunResults.h"
#include "core/media/PlayerScripts.h"
#include "core/time/ManualTimeSource.h"
#include "platform/AppleScriptEngineBackend.h"
#include "platform/ArtworkByteLimit.h"
#include "platform/MprisAppleScriptEngine.h"
#include "tests/support/HostileStandIns.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestMprisPlayer.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using testing_support::TestMprisPlayer;
using enum MediaProviderID;

// MPRIS gives times in microseconds, so this length of 200'500'000 is read back as 200.5 seconds.
// The two artists show how a list becomes one text.
QVariantMap track(const QString& title, const QString& id) {
    return {{"xesam:title", title},
            {"xesam:artist", QStringList{"Band", "Guest"}},
            {"xesam:album", "LP"},
            {"mpris:length", qlonglong{200'500'000}},
            {"mpris:trackid", QVariant::fromValue(QDBusObjectPath(id))},
            {"mpris:artUrl", "https://i.example/cover"}};
}

// A complete playing state, from which tests remove or replace single entries; the position is
// 12.5 seconds in microseconds.
QVariantMap playing(const QString& title, const QString& id) {
    return {{"PlaybackStatus", "Playing"},
            {"Metadata", track(title, id)},
            {"Position", qlonglong{12'500'000}},
            {"Shuffle", true}};
}

// The real players' engine on a private bus with test players on it; every script is the program's
// own, run on a thread of its own while the players answer on the main thread.
class MprisAppleScriptEngineTests : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::qtApplication();
        try {
            bus = std::make_unique<testing_support::PrivateBus>();
        } catch (const std::runtime_error& failure) {
            // A machine where the private bus cannot be started skips these tests instead of
            // failing them; the test body does not run, so the null engine is not used.
            GTEST_SKIP() << failure.what();
        }
        engine = std::make_unique<MprisAppleScriptEngine>(bus->address());
        ASSERT_TRUE(engine->isConnected());
    }

    // The name is completed to a bus name, so "vlc" becomes org.mpris.MediaPlayer2.vlc. The
    // properties are set after the player has joined the bus, so they must be in place before a
    // script is run.
    std::unique_ptr<TestMprisPlayer> addPlayer(const QString& name, QVariantMap properties) {
        auto player = std::make_unique<TestMprisPlayer>(bus->address(), "org.mpris.MediaPlayer2." + name);
        EXPECT_TRUE(player->isPresent());
        player->properties = std::move(properties);
        return player;
    }

    // The script blocks while it waits for a player, and the players answer from this thread's
    // event loop, so running it here directly would leave both waiting. The loop is pumped until
    // the future is ready. The thread uses compiled by reference, which holds because get()
    // returns only after the script has ended.
    AppleScriptExecution execute(const std::string& script) {
        auto compiled = engine->compile(timeBounded(script));
        EXPECT_NE(compiled, nullptr);
        // A null script has already been recorded as a failure; returning here keeps the test from
        // dereferencing it.
        if (!compiled) {
            return AppleScriptFailure{};
        }
        auto running = std::async(std::launch::async, [&compiled] { return compiled->execute({}); });
        EXPECT_TRUE(
            processEventsUntil([&] { return running.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return running.get();
    }

    // Keeps the error number of a failed script, by which a timeout can be told from other bus
    // errors.
    AppleScriptTextResult run(const std::string& script) {
        const AppleScriptExecution execution = execute(script);
        if (const auto* failed = std::get_if<AppleScriptFailure>(&execution)) {
            return AppleScriptRunError::ofExecutionError(failed->errorNumber);
        }
        return std::get<AppleScriptReply>(execution).text;
    }

    MediaFetchResult fetch(MediaProviderID player) {
        return MediaRunResults::fetchResult(run(PlayerScripts::metadataQuery(player).text),
                                            PlayerScripts::contentProvider(player));
    }

    MediaActionResult perform(MediaProviderID player, const MediaAction& action) {
        return MediaRunResults::actionResult(run(PlayerScripts::commandRequest(player, action).value().text));
    }

    // Reads the reply's data, where run() reads its text. A failed script becomes an error without
    // a number, and the tests see it as no artwork.
    std::optional<std::string> artwork() {
        const AppleScriptExecution execution = execute(PlayerScripts::artworkQuery().text);
        const auto* reply = std::get_if<AppleScriptReply>(&execution);
        return MediaRunResults::artworkData(reply ? AppleScriptResult<std::string>(reply->data)
                                                  : AppleScriptRunError::ofExecutionError(std::nullopt));
    }

    // Declared before the engine, so that the engine is destroyed first, while the bus it is
    // connected to still exists.
    std::unique_ptr<testing_support::PrivateBus> bus;
    std::unique_ptr<MprisAppleScriptEngine> engine;
};

TEST_F(MprisAppleScriptEngineTests, readsBothPlayersTracksInTheReplyFormat) {
    const auto streaming = addPlayer("spotify", playing("Song", "/com/spotify/track/7"));
    auto otherProperties = playing("Tune", "/org/example/Track/1");
    // A property the player lacks must come out as unknown, not as false: shuffleEnabled is
    // expected to be nullopt below.
    otherProperties.remove("Shuffle");
    const auto other = addPlayer("vlc", otherProperties);

    const auto spotify = fetch(MediaProviderID::spotify);
    ASSERT_EQ(spotify.kind(), MediaFetchResult::Case::snapshot);
    EXPECT_EQ(spotify.content()->content.title, "Song");
    EXPECT_EQ(spotify.content()->content.artist, "Band, Guest");
    EXPECT_EQ(spotify.content()->content.durationSeconds, 200.5);
    EXPECT_EQ(spotify.content()->content.positionSeconds, 12.5);
    EXPECT_EQ(spotify.content()->content.trackKey, "spotify:/com/spotify/track/7");
    EXPECT_EQ(spotify.content()->content.shuffleEnabled, true);
    EXPECT_EQ(spotify.content()->artworkURL, "https://i.example/cover");

    const auto music = fetch(appleMusic);
    ASSERT_EQ(music.kind(), MediaFetchResult::Case::snapshot);
    EXPECT_EQ(music.content()->content.title, "Tune");
    EXPECT_EQ(music.content()->content.album, "LP");
    EXPECT_EQ(music.content()->content.durationSeconds, 200.5);
    // The key is the provider's name, a colon and the track id, which keeps equal ids of two
    // players apart.
    EXPECT_EQ(music.content()->content.trackKey, "appleMusic:/org/example/Track/1");
    EXPECT_EQ(music.content()->content.shuffleEnabled, std::nullopt);
    EXPECT_EQ(music.content()->content.isFavorited, std::nullopt);
    // No address is reported for Music although its metadata holds one; its cover is read by the
    // artwork script instead.
    EXPECT_EQ(music.content()->artworkURL, std::nullopt);
}

TEST_F(MprisAppleScriptEngineTests, answersFromThePresenceAndStateOfThePlayer) {
    EXPECT_EQ(fetch(MediaProviderID::spotify).kind(), MediaFetchResult::Case::notRunning);
    EXPECT_EQ(fetch(appleMusic).kind(), MediaFetchResult::Case::notRunning);
    EXPECT_EQ(perform(appleMusic, MediaAction::playPause()), MediaActionResult::notRunning);

    auto properties = playing("Song", "/t/1");
    properties["PlaybackStatus"] = "Stopped";
    const auto streaming = addPlayer("spotify", properties);
    EXPECT_EQ(fetch(MediaProviderID::spotify).kind(), MediaFetchResult::Case::stopped);
    EXPECT_EQ(fetch(appleMusic).kind(), MediaFetchResult::Case::notRunning) << "the streaming player is not Music";

    // A paused player without metadata is a failure, not a stopped player, as there is no title to
    // report.
    streaming->properties = {{"PlaybackStatus", "Paused"}, {"Metadata", QVariantMap{}}};
    EXPECT_EQ(fetch(MediaProviderID::spotify).kind(), MediaFetchResult::Case::failed) << "no current track";

    // The same engine now finds the player gone, so presence is judged anew for each script.
    streaming->leave();
    EXPECT_EQ(fetch(MediaProviderID::spotify).kind(), MediaFetchResult::Case::notRunning);
}

// While only "bbb" plays it wins over the earlier "aaa"; once both are paused, the first is taken
// again. The choice is made afresh for each script, so a change of state moves Music to another
// player.
TEST_F(MprisAppleScriptEngineTests, musicIsTheFirstOtherPlayerPreferringOneThatPlays) {
    auto paused = playing("First", "/t/1");
    paused["PlaybackStatus"] = "Paused";
    const auto first = addPlayer("aaa", paused);
    const auto second = addPlayer("bbb", playing("Second", "/t/2"));
    ASSERT_EQ(fetch(appleMusic).kind(), MediaFetchResult::Case::snapshot);
    EXPECT_EQ(fetch(appleMusic).content()->content.title, "Second");

    second->properties["PlaybackStatus"] = "Paused";
    EXPECT_EQ(fetch(appleMusic).content()->content.title, "First");
}

TEST_F(MprisAppleScriptEngineTests, mapsEveryCommandToItsPlayerCall) {
    const auto music = addPlayer("vlc", playing("Song", "/t/1"));
    auto withoutShuffle = playing("Song", "/t/9");
    withoutShuffle.remove("Shuffle");
    const auto streaming = addPlayer("spotify", withoutShuffle);

    EXPECT_EQ(perform(appleMusic, MediaAction::playPause()), MediaActionResult::success);
    EXPECT_EQ(perform(appleMusic, MediaAction::nextTrack()), MediaActionResult::success);
    EXPECT_EQ(perform(appleMusic, MediaAction::previousTrack()), MediaActionResult::success);
    // Seeks arrive in whole seconds: 83.5 is rounded to 84 and sent as 84'000'000 microseconds.
    EXPECT_EQ(perform(appleMusic, MediaAction::seek(83.5)), MediaActionResult::success);
    EXPECT_EQ(perform(appleMusic, MediaAction::setShuffle(false)), MediaActionResult::success);
    // Fails without reaching the player, which is why the list of calls below has no entry for it.
    EXPECT_EQ(perform(appleMusic, MediaAction::setFavorite(true)), MediaActionResult::failed);
    EXPECT_EQ(music->calls,
              (QStringList{"PlayPause", "Next", "Previous", "SetPosition /t/1 84000000", "Set Shuffle false"}));

    EXPECT_EQ(perform(MediaProviderID::spotify, MediaAction::setShuffle(true)), MediaActionResult::failed)
        << "a player without shuffle answers the unsupported token";
    // Without a track id there is no SetPosition to send, so the engine seeks by the difference
    // from the current position: 2'000'000 minus 12'500'000 is -10'500'000. The refused shuffle
    // command left no call either.
    streaming->properties["Metadata"] = QVariantMap{{"xesam:title", "Untracked"}};
    EXPECT_EQ(perform(MediaProviderID::spotify, MediaAction::seek(2)), MediaActionResult::success);
    EXPECT_EQ(streaming->calls, (QStringList{"Seek -10500000"})) << "without a track id the seek is relative";
}

TEST_F(MprisAppleScriptEngineTests, turnsBusErrorsIntoScriptingErrors) {
    const auto music = addPlayer("vlc", playing("Song", "/t/1"));
    music->errorName = "org.freedesktop.DBus.Error.AccessDenied";
    // An access error from the bus counts as denied automation, for readings and commands alike.
    EXPECT_EQ(fetch(appleMusic).kind(), MediaFetchResult::Case::automationDenied);
    EXPECT_EQ(perform(appleMusic, MediaAction::nextTrack()), MediaActionResult::automationDenied);
    music->errorName = "org.example.Error.Broken";
    // Uses run() instead of perform() to see the error itself: a bus error with no counterpart in
    // scripting carries no number.
    EXPECT_EQ(run(PlayerScripts::commandRequest(appleMusic, MediaAction::nextTrack())->text),
              AppleScriptTextResult(AppleScriptRunError::ofExecutionError(std::nullopt)));
    // The error is cleared first, so that the player now gives no answer at all and the script
    // ends by its time limit.
    music->errorName.clear();
    music->hangs = true;
    EXPECT_EQ(run(PlayerScripts::commandRequest(appleMusic, MediaAction::nextTrack())->text),
              AppleScriptTextResult(AppleScriptRunError::ofExecutionError(MprisPlayerBus::timedOutNumber)));
}

TEST_F(MprisAppleScriptEngineTests, readsCoverArtOnlyFromABoundedRegularLocalFile) {
    testing_support::ScratchFolder folder;
    testing_support::writeFile(folder / "cover.png", "PNG");
    auto properties = playing("Song", "/t/1");
    // toMap() gives a copy, so each change of the address has to be written back into the player's
    // properties.
    auto metadata = properties["Metadata"].toMap();
    metadata["mpris:artUrl"] = "file://" + QString::fromStdString((folder / "cover.png").string());
    properties["Metadata"] = metadata;
    const auto music = addPlayer("vlc", properties);
    EXPECT_EQ(artwork(), "PNG");

    metadata["mpris:artUrl"] = "https://i.example/cover";
    music->properties["Metadata"] = metadata;
    EXPECT_EQ(artwork(), std::nullopt) << "remote art is the pipeline's to download";

    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(folder / "cover.png", maximumArtworkByteCount + 1);
    // The address points to the local file again; with the remote one left in place, the missing
    // artwork would say nothing about the size.
    metadata["mpris:artUrl"] = "file://" + QString::fromStdString((folder / "cover.png").string());
    music->properties["Metadata"] = metadata;
    EXPECT_EQ(artwork(), std::nullopt) << "over the byte cap";
    for (const auto& standIn : testing_support::hostileStandIns()) {
        const auto file = folder / ("stand-in-" + std::to_string(&standIn - testing_support::hostileStandIns().data()));
        standIn.place(file);
        metadata["mpris:artUrl"] = "file://" + QString::fromStdString(file.string());
        music->properties["Metadata"] = metadata;
        EXPECT_EQ(artwork(), std::nullopt) << standIn.name;
    }
}

TEST_F(MprisAppleScriptEngineTests, choosesTheBusEngineOnlyForARealRunWithABus) {
    SimulatedSystem system;
    ManualTimeSource time;
    const auto executor = std::make_shared<ManualExecutor>();
    // The bus engine needs both a false fourth argument and an address that can be reached. With
    // true the simulated engine is chosen although the bus is there, and with a path that does not
    // exist the choice falls back to it.
    EXPECT_EQ(chooseAppleScriptEngineBackend(system, time, executor, false, bus->address()).name, "MPRIS");
    EXPECT_EQ(chooseAppleScriptEngineBackend(system, time, executor, true, bus->address()).name, "simulated");
    EXPECT_EQ(chooseAppleScriptEngineBackend(system, time, executor, false, "unix:path=/nonexistent/bus").name,
              "simulated");
}

}  // namespace
}  // namespace nimbrel
