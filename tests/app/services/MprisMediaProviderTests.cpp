// The players of a bus asked directly: test players on a private bus answer on this thread, so every wait
// turns the event loop.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QUrl>

#include "app/services/MprisMediaProvider.h"
#include "core/media/ArtworkByteLimit.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/files/LocalFileSystemClient.h"
#include "platform/files/StateStore.h"
#include "platform/workspace/DesktopWorkspaceClient.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeWorkspaceEventsClient.h"
#include "tests/support/HostileStandIns.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestDesktop.h"
#include "tests/support/TestMprisPlayer.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using testing_support::processEventsUntil;
using testing_support::TestMprisPlayer;
using enum MediaProviderID;

// Metadata as a player publishes it under the MPRIS names. The length is in microseconds, so
// 200'000'000 is 200 seconds, and the track id has to travel as an object path, not as a string.
// The art address ends in the title, which lets a test tell whose art it got.
QVariantMap track(const QString& title, const QString& id) {
    return {{"xesam:title", title},
            {"xesam:artist", QStringList{"Band"}},
            {"mpris:length", qlonglong{200'000'000}},
            {"mpris:trackid", QVariant::fromValue(QDBusObjectPath(id))},
            {"mpris:artUrl", "https://i.example/" + title}};
}

// The position is in microseconds too: 12'500'000 is 12.5 seconds into the track, the starting
// point of the relative seek among the command cases.
QVariantMap player(const QString& status, const QString& title, const QString& id) {
    return {{"PlaybackStatus", status},
            {"Metadata", track(title, id)},
            {"Position", qlonglong{12'500'000}},
            {"Shuffle", true}};
}

// The result slot is shared, so it outlives a test that stops waiting before the call ends. An
// empty outer optional means "not finished yet", which stays distinct from a finished call whose
// value is itself an empty optional.
template <typename Value>
Task awaitInto(MediaCall<Value> call, std::shared_ptr<std::optional<Value>> into) {
    *into = co_await call;
}

// A desktop of the test process's own, made before its first test (GIO reads it once), that has one player's
// desktop entry and other applications'.
const testing_support::ProcessDesktop& desktop = testing_support::addProcessDesktop([](const auto& made) {
    // The categories decide the outcome later: this entry is a player's and may be started, the
    // next one exists but is no player's. The last serves as a marker that shows how far launches
    // have got.
    made.install("org.example.Player", "Categories=AudioVideo;Player;");
    made.install("org.example.Tool", "Categories=Utility;");
    made.install("org.example.Sentinel");
});

// The program's side: both players' providers over one followed bus, on the event loop's executor, on the
// process's desktop.
class MprisMediaProviderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::qtApplication(); }

    void SetUp() override {
        // The desktop is shared by the whole process, so starts recorded by an earlier test have
        // to be cleared.
        desktop->clearLaunches();
        follow(std::chrono::seconds(3));
    }

    // Follows the bus afresh, each call waiting at most `timeout` for its answer.
    void follow(std::chrono::milliseconds timeout) {
        // Replaces the bus and then both providers, in that order, because provider() builds on
        // whatever `mpris` holds. A test that wants another timeout calls this before it adds its
        // players.
        mpris = std::make_shared<MprisBus>(DesktopBus::settledOn(bus.connect("program")), timeout);
        mpris->setFollowing(true);
        music = provider(otherPlayers);
        streaming = provider(spotify);
        bool known = false;
        mpris->whenNamesKnown([&known] { known = true; });
        // Waiting for the names gives the tests a known start: from here a player without an owner
        // on the bus counts as absent, not as one nobody has looked for.
        EXPECT_TRUE(processEventsUntil([&] { return known; }));
    }

    // Returns once the bus has answered a call of the program's: what was sent to the program before it
    // has been handled.
    void roundTrip() {
        // GetId is answered by the bus itself, so no test player takes part. The content of the
        // answer is ignored, and a failed call counts as answered as well.
        bool answered = false;
        mpris->call(MprisBus::busCall("GetId"), {},
                    [&answered](const std::optional<QDBusMessage>&) { answered = true; });
        EXPECT_TRUE(processEventsUntil([&] { return answered; }));
    }

    // Builds on the current `mpris` and `memory`. A test that replaces either has to make its
    // providers again, or they go on working with the earlier ones.
    std::shared_ptr<MprisMediaProvider> provider(MediaProviderID id) {
        return std::make_shared<MprisMediaProvider>(
            std::make_shared<MprisPlayerClient>(mpris, id, files, workspace, memory), main);
    }

    // A player under "org.mpris.MediaPlayer2.<name>", once the program knows it runs.
    std::unique_ptr<TestMprisPlayer> addPlayer(const QString& name, QVariantMap properties) {
        const QString busName = "org.mpris.MediaPlayer2." + name;
        auto added = std::make_unique<TestMprisPlayer>(bus.address(), busName);
        EXPECT_TRUE(added->isPresent());
        // Set before the event loop is turned again. The player answers on this thread, so nobody
        // can have read it without these properties.
        added->properties = std::move(properties);
        // Owning the name is not enough: the program learns of it through the bus, and a request
        // made before that would find no player.
        EXPECT_TRUE(processEventsUntil([&] { return mpris->owner(busName).has_value(); }));
        return added;
    }

    // Starts the call as a detached task and turns the event loop until it ends. When the wait
    // runs out, the check fails and the caller gets an empty optional, so the helpers built on
    // this one must cope with no result.
    template <typename Value>
    std::optional<Value> finish(MediaCall<Value> call) {
        auto result = std::make_shared<std::optional<Value>>();
        spawn(awaitInto(std::move(call), result)).detach();
        EXPECT_TRUE(processEventsUntil([&] { return result->has_value(); }));
        return *result;
    }
    std::optional<MediaFetchResult::Case> fetch(MprisMediaProvider& provider) {
        const auto result = finish(provider.fetchSnapshot());
        return result ? std::optional(result->kind()) : std::nullopt;
    }
    // Empty both when the call did not finish and when it finished without content, such as for a
    // stopped player; fetch() tells such cases apart.
    std::optional<std::string> title(MprisMediaProvider& provider) {
        const auto result = finish(provider.fetchSnapshot());
        return result && result->content() ? std::optional(result->content()->content.title) : std::nullopt;
    }
    std::optional<MediaActionResult> perform(MprisMediaProvider& provider, MediaAction action) {
        return finish(provider.perform(action));
    }
    // Merges two layers of optional: no answer at all and an answer without art both become
    // nullopt. A test that expects nullopt still fails on a missing answer, through the check in
    // finish().
    std::optional<std::string> musicArtwork() { return finish(music->fetchArtworkData()).value_or(std::nullopt); }
    void playAndQuit(const QString& name, const QString& desktopEntry);

    // First among the members, so the Qt application exists before the bus connections and files
    // below are made, and outlasts them.
    QApplication& application = testing_support::qtApplication();
    QtMainExecutor main;
    testing_support::PrivateBus bus;
    std::shared_ptr<LocalFileSystemClient> files = std::make_shared<LocalFileSystemClient>();
    std::shared_ptr<DesktopWorkspaceClient> workspace =
        std::make_shared<DesktopWorkspaceClient>(DesktopBus::settledOn(bus.connect("workspace")),
                                                 std::make_shared<testing_support::FakeWorkspaceEventsClient>());
    testing_support::ScratchFolder state;
    std::shared_ptr<BackgroundFileWriter> writer = testing_support::localFileWriter();
    // Keeps its file in the scratch folder declared above, which is therefore removed after the
    // store is gone. A second store over the same path stands for the program's next run.
    std::shared_ptr<StateStore> memory = std::make_shared<StateStore>(state / "defaults.conf", writer);
    // Left empty by the constructor and filled by follow() in SetUp, the bus first and the
    // providers on top of it.
    std::shared_ptr<MprisBus> mpris;
    std::shared_ptr<MprisMediaProvider> music;
    std::shared_ptr<MprisMediaProvider> streaming;
};

TEST_F(MprisMediaProviderTest, TheStreamingPlayerHasItsOwnNameAndMusicIsAnyOther) {
    const auto spotifyPlayer = addPlayer("spotify", player("Playing", "Song", "/com/spotify/track/7"));
    const auto other = addPlayer("vlc", player("Paused", "Tune", "/org/example/Track/1"));
    EXPECT_EQ(streaming->presence(), MediaPlayerPresence::running);
    EXPECT_EQ(music->presence(), MediaPlayerPresence::running);

    const auto song = finish(streaming->fetchSnapshot());
    ASSERT_TRUE(song && song->content());
    // A track key is the provider's prefix, a colon and the player's own track id, so equal ids
    // from two providers do not collide.
    EXPECT_EQ(song->content()->content.trackKey, "spotify:/com/spotify/track/7");
    EXPECT_EQ(song->content()->content.state, MediaContent::PlayerState::playing);
    EXPECT_EQ(song->content()->artworkURL, "https://i.example/Song");
    const auto tune = finish(music->fetchSnapshot());
    ASSERT_TRUE(tune && tune->content());
    // The prefix for the other players is "appleMusic", although the provider value checked next
    // is otherPlayers. Code that compares keys has to use the prefix as it stands.
    EXPECT_EQ(tune->content()->content.trackKey, "appleMusic:/org/example/Track/1");
    EXPECT_EQ(tune->content()->content.provider, MediaContent::Provider::otherPlayers);
}

TEST_F(MprisMediaProviderTest, MusicIsTheFirstOtherPlayerThatPlaysElseTheFirst) {
    const auto first = addPlayer("aaa", player("Paused", "First", "/t/1"));
    // "aaa" comes before "bbb" both by name and by arrival, so this test holds under either order.
    // Here the second wins because it plays.
    const auto second = addPlayer("bbb", player("Playing", "Second", "/t/2"));
    EXPECT_EQ(title(*music), "Second");
    EXPECT_EQ(perform(*music, MediaAction::playPause()), MediaActionResult::success);
    EXPECT_EQ(second->calls, QStringList{"PlayPause"}) << "a command goes to the player shown";

    // With both paused nobody plays, and the choice falls back to the first. Changing the map
    // without announcing it is enough, since the next snapshot reads the properties again.
    second->properties["PlaybackStatus"] = "Paused";
    EXPECT_EQ(title(*music), "First");
    first->errorName = "org.example.Error.Broken";
    EXPECT_EQ(title(*music), "Second") << "a player that fails gives way to one that answers";
}

TEST_F(MprisMediaProviderTest, AnswersByThePlayersPresenceAndState) {
    EXPECT_EQ(fetch(*streaming), MediaFetchResult::Case::notRunning);
    EXPECT_EQ(fetch(*music), MediaFetchResult::Case::notRunning);
    EXPECT_EQ(perform(*music, MediaAction::playPause()), MediaActionResult::notRunning);
    // No player runs and none was read before, so there is no desktop entry to start one through.
    EXPECT_EQ(perform(*music, MediaAction::openApp()), MediaActionResult::failed) << "nothing to start";
    EXPECT_EQ(music->presence(), MediaPlayerPresence::unknown) << "no player was ever read";

    // A stopped player needs no metadata to be reported as stopped, whereas the paused one below,
    // with empty metadata, is a failure.
    const auto spotifyPlayer = addPlayer("spotify", {{"PlaybackStatus", "Stopped"}});
    EXPECT_EQ(fetch(*streaming), MediaFetchResult::Case::stopped);
    EXPECT_EQ(fetch(*music), MediaFetchResult::Case::notRunning) << "the streaming player is not Music";
    spotifyPlayer->properties = {{"PlaybackStatus", "Paused"}, {"Metadata", QVariantMap{}}};
    EXPECT_EQ(fetch(*streaming), MediaFetchResult::Case::failed) << "no current track";

    spotifyPlayer->leave();
    // The program hears of the departure through the bus, so presence changes some turns of the
    // event loop after leave().
    EXPECT_TRUE(processEventsUntil([&] { return streaming->presence() != MediaPlayerPresence::running; }));
    EXPECT_EQ(fetch(*streaming), MediaFetchResult::Case::notRunning);
}

// Reads a snapshot of the player, lets it quit and waits until the program knows it left.
void MprisMediaProviderTest::playAndQuit(const QString& name, const QString& desktopEntry) {
    auto played = addPlayer(name, player("Playing", "Song", "/t/1"));
    // Set before the first snapshot, because reading the player is what makes the program ask for
    // its entry.
    played->desktopEntry = desktopEntry;
    EXPECT_EQ(title(*music), "Song");
    // Its desktop entry is asked after the snapshot: the answer to a later call of the same player comes
    // after it.
    EXPECT_EQ(title(*music), "Song");
    // Destroying the test player takes its name off the bus, which is how the program sees a
    // player quit.
    played.reset();
    ASSERT_TRUE(processEventsUntil([&] { return music->presence() != MediaPlayerPresence::running; }));
}

// A player that left is started as the one read last, through the desktop entry it named, while the desktop
// has that entry as a player's; it is remembered for the next run, where only a well-formed entry counts.
// A player that named no entry, or one that is not a player's, is not started, nor is one read before it.
TEST_F(MprisMediaProviderTest, APlayerThatLeftStartsThroughItsDesktopEntryOnlyWhileItWasReadLast) {
    playAndQuit("named", "org.example.Player");
    EXPECT_EQ(music->presence(), MediaPlayerPresence::startable);
    EXPECT_EQ(perform(*music, MediaAction::openApp()), MediaActionResult::success);
    EXPECT_TRUE(desktop->launched("org.example.Player"));

    // The next run reads the state file afresh.
    memory = std::make_shared<StateStore>(state / "defaults.conf", writer);
    // Rebuilds the providers on the store created just above; the old ones would still answer from
    // the earlier run.
    follow(std::chrono::seconds(3));
    EXPECT_EQ(music->presence(), MediaPlayerPresence::startable) << "remembered";
    EXPECT_EQ(streaming->presence(), MediaPlayerPresence::unknown) << "each player has its own";

    // An empty entry stands for a player that names none, and the other belongs to an application
    // that is no player. Each has to displace the startable player remembered before; if the old
    // entry survived, presence would still be startable.
    for (const QString& entry : {QString(), QStringLiteral("org.example.Tool")}) {
        playAndQuit("other", entry);
        EXPECT_EQ(music->presence(), MediaPlayerPresence::notRunning) << entry.toStdString();
        EXPECT_EQ(perform(*music, MediaAction::openApp()), MediaActionResult::failed);
    }
    const QString key = MprisPlayerClient::lastDesktopEntryKey(otherPlayers);
    // The stored values go wrong in different ways: an entry the desktop lacks, a relative path
    // that leads to a real player's entry, the path of a program, and a value that is not text.
    // Presence and the start have to agree on refusing each.
    for (const QVariant& stored : {QVariant("org.example.Missing"), QVariant("../applications/org.example.Player"),
                                   QVariant("/usr/bin/touch"), QVariant(7)}) {
        memory->setValue(key, stored);
        EXPECT_EQ(music->presence(), MediaPlayerPresence::notRunning) << stored.toString().toStdString();
        EXPECT_EQ(perform(*music, MediaAction::openApp()), MediaActionResult::failed);
    }
    // Launches start in order: the one asked for now shows whether an earlier one was.
    workspace->openApplication("org.example.Sentinel");
    ASSERT_TRUE(desktop->launched("org.example.Sentinel"));
    // The successful start near the top of this test was of the same application, so its record
    // has to be gone by now. A record found here would mean that one of the refused entries was
    // started after all.
    EXPECT_FALSE(std::filesystem::exists(desktop->launches() / "org.example.Player"));
    EXPECT_FALSE(std::filesystem::exists(desktop->launches() / "org.example.Tool"));
}

TEST_F(MprisMediaProviderTest, LearnsThePlayersThatRunWhenFollowingStartsAndForgetsThemWhenItEnds) {
    const auto spotifyPlayer = addPlayer("spotify", player("Playing", "Song", "/t/1"));
    // The player is already on the bus before this object exists, so no arrival will be announced;
    // its name has to be learned by asking when following starts. Nothing here waits for the
    // names, unlike follow().
    mpris = std::make_shared<MprisBus>(DesktopBus::settledOn(bus.connect("program")));
    streaming = provider(spotify);
    mpris->setFollowing(true);
    EXPECT_EQ(title(*streaming), "Song") << "the first request waits for the names";
    EXPECT_EQ(streaming->presence(), MediaPlayerPresence::running);

    mpris->setFollowing(false);
    // With following off, the player still runs on the bus but the program no longer tracks it, so
    // it counts as not running in the fetch below.
    EXPECT_NE(streaming->presence(), MediaPlayerPresence::running);
    EXPECT_EQ(fetch(*streaming), MediaFetchResult::Case::notRunning);
}

// A bus that has not answered yet fails every call at once: nobody has looked for a player on it, until
// it settles, and a request made meanwhile waits for the names learned then.
TEST_F(MprisMediaProviderTest, APlayerIsBeingLookedForWhileTheBusWaitsAndFoundOnceItIsSettled) {
    const auto spotifyPlayer = addPlayer("spotify", player("Playing", "Song", "/t/1"));
    // Not settled on a connection yet, so calls made through it fail until settle() is called.
    const auto waiting = std::make_shared<DesktopBus>();
    mpris = std::make_shared<MprisBus>(waiting);
    streaming = provider(spotify);
    mpris->setFollowing(true);
    auto snapshot = std::make_shared<std::optional<MediaFetchResult>>();
    spawn(awaitInto(streaming->fetchSnapshot(), snapshot)).detach();
    roundTrip();  // the calls asked of the waiting bus have failed by now
    // Unread differs from unknown and from not running: the search itself has not been possible
    // yet, so the pending snapshot must not end with "not running".
    EXPECT_EQ(streaming->presence(), MediaPlayerPresence::unread);
    EXPECT_FALSE(snapshot->has_value());

    // Gives the waiting bus its real connection. The names are then learned, and the request made
    // earlier goes on by itself without being repeated.
    waiting->settle(bus.connect("program"));
    ASSERT_TRUE(processEventsUntil([&] { return snapshot->has_value(); }));
    ASSERT_TRUE((*snapshot)->content());
    EXPECT_EQ((*snapshot)->content()->content.title, "Song");
    EXPECT_EQ(streaming->presence(), MediaPlayerPresence::running);
}

struct CommandCase {
    std::string name;
    // A function rather than a finished map: the cases are set up when the tests are registered,
    // and the map is built when its test runs.
    QVariantMap (*properties)();
    MediaAction action;
    MediaActionResult expected;
    // The call the player gets; none when it gets none.
    std::optional<QString> call;
};

// Takes over the whole fixture, so a case runs with a bus, a state folder and providers of its
// own.
class MprisCommandTest : public MprisMediaProviderTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(MprisCommandTest, CarriesOutEachCommandWithItsCall) {
    const CommandCase& row = GetParam();
    const auto vlc = addPlayer("vlc", row.properties());
    EXPECT_EQ(perform(*music, row.action), row.expected);
    if (row.call) {
        // The command's answer and the player's record of the call are separate events, so the
        // record is waited for before it is compared.
        EXPECT_TRUE(processEventsUntil([&] { return !vlc->calls.isEmpty(); }));
        EXPECT_EQ(vlc->calls, QStringList{*row.call});
    } else {
        EXPECT_TRUE(vlc->calls.isEmpty()) << vlc->calls.join(", ").toStdString();
    }
}

QVariantMap playingTrack() {
    return player("Playing", "Song", "/t/1");
}
// Has a title but no track id. MPRIS sets an absolute position for a named track, so without the
// id a seek has to be sent as a distance from the current position.
QVariantMap untracked() {
    return {{"PlaybackStatus", "Playing"},
            {"Metadata", QVariantMap{{"xesam:title", "Untracked"}}},
            {"Position", qlonglong{12'500'000}}};
}
// Removes the property altogether. A player that lacks it cannot shuffle, which is different from
// one that reports it as false.
QVariantMap withoutShuffle() {
    QVariantMap properties = playingTrack();
    properties.remove("Shuffle");
    return properties;
}

// Seek targets are seconds, while the players take microseconds: 83.5 becomes 83500000 on a known
// track. Without a track id the distance counts: 2'000'000 − 12'500'000 gives −10500000, a jump
// backwards. Rows that end in nullopt must fail without the player getting a call.
INSTANTIATE_TEST_SUITE_P(
    Commands, MprisCommandTest,
    ::testing::Values(
        CommandCase{"PlayPause", playingTrack, MediaAction::playPause(), MediaActionResult::success, "PlayPause"},
        CommandCase{"Next", playingTrack, MediaAction::nextTrack(), MediaActionResult::success, "Next"},
        CommandCase{"Previous", playingTrack, MediaAction::previousTrack(), MediaActionResult::success, "Previous"},
        CommandCase{"SeekOnTheTrack", playingTrack, MediaAction::seek(83.5), MediaActionResult::success,
                    "SetPosition /t/1 83500000"},
        CommandCase{"SeekWithoutATrackIdIsByTheDistance", untracked, MediaAction::seek(2), MediaActionResult::success,
                    "Seek -10500000"},
        CommandCase{"Shuffle", playingTrack, MediaAction::setShuffle(false), MediaActionResult::success,
                    "Set Shuffle false"},
        CommandCase{"ShuffleOnAPlayerWithoutIt", withoutShuffle, MediaAction::setShuffle(true),
                    MediaActionResult::failed, std::nullopt},
        CommandCase{"FavouriteIsUnknownToThePlayers", playingTrack, MediaAction::setFavorite(true),
                    MediaActionResult::failed, std::nullopt},
        CommandCase{"OpenAppRaisesIt", playingTrack, MediaAction::openApp(), MediaActionResult::success, "Raise"}),
    testing_support::CaseName());

TEST_F(MprisMediaProviderTest, TellsRefusedAndFailedCallsApart) {
    const auto vlc = addPlayer("vlc", player("Playing", "Song", "/t/1"));
    // The bus's standard error for a refused call is reported as denied automation; the made-up
    // name used further down is an ordinary failure. Reads and commands have to draw the same
    // line.
    vlc->errorName = "org.freedesktop.DBus.Error.AccessDenied";
    EXPECT_EQ(fetch(*music), MediaFetchResult::Case::automationDenied);
    EXPECT_EQ(perform(*music, MediaAction::nextTrack()), MediaActionResult::automationDenied);
    vlc->errorName = "org.example.Error.Broken";
    EXPECT_EQ(fetch(*music), MediaFetchResult::Case::failed);
    EXPECT_EQ(perform(*music, MediaAction::nextTrack()), MediaActionResult::failed);
}

TEST_F(MprisMediaProviderTest, AHangingPlayerTimesOutAsAFailureAndStillRuns) {
    // A short timeout, so that the two hanging calls below end quickly. It comes before the player
    // is added, since it replaces the bus object that learns of players.
    follow(std::chrono::milliseconds(200));
    const auto vlc = addPlayer("vlc", player("Playing", "Song", "/t/1"));
    vlc->hangs = true;
    EXPECT_EQ(fetch(*music), MediaFetchResult::Case::failed);
    EXPECT_EQ(perform(*music, MediaAction::nextTrack()), MediaActionResult::failed);
    // Presence follows the ownership of the name, not whether the player answers, so a hanging
    // player still counts as running.
    EXPECT_EQ(music->presence(), MediaPlayerPresence::running);
}

// Calls that would wait a minute for a hanging player: what ends them comes first.
TEST_F(MprisMediaProviderTest, APlayerThatEndsMidCallIsNotRunningAndACancelledCallEndsAtOnce) {
    follow(std::chrono::minutes(1));
    auto vlc = addPlayer("vlc", player("Playing", "Song", "/t/1"));
    vlc->hangs = true;

    auto cancelled = std::make_shared<std::optional<MediaFetchResult>>();
    // The handle is kept, not detached, because the test cancels through it.
    TaskHandle cancelledTask = spawn(awaitInto(music->fetchSnapshot(), cancelled));
    // Waits until the read has reached the player, so that the cancellation meets a call under way
    // and not one still to be sent.
    ASSERT_TRUE(processEventsUntil([&] { return vlc->reads == 1; }));
    cancelledTask.cancel();
    ASSERT_TRUE(processEventsUntil([&] { return cancelled->has_value(); }));
    // A cancelled call still delivers a result, a failure, so whoever awaits it is not left
    // suspended.
    EXPECT_EQ((*cancelled)->kind(), MediaFetchResult::Case::failed);

    auto ended = std::make_shared<std::optional<MediaFetchResult>>();
    spawn(awaitInto(music->fetchSnapshot(), ended)).detach();
    ASSERT_TRUE(processEventsUntil([&] { return vlc->reads == 2; }));
    // The player goes away with the second read unanswered. Its name leaving the bus has to end
    // the call as "not running", whereas the hang alone would have ended as a failure after the
    // minute.
    vlc.reset();
    ASSERT_TRUE(processEventsUntil([&] { return ended->has_value(); }));
    EXPECT_EQ((*ended)->kind(), MediaFetchResult::Case::notRunning);
}

TEST_F(MprisMediaProviderTest, ReadsCoverArtOnlyFromABoundedRegularLocalFile) {
    testing_support::ScratchFolder folder;
    // The three bytes are no real image: the provider hands over the file's content as it is and
    // leaves decoding to others.
    testing_support::writeFile(folder / "cover.png", "PNG");
    QVariantMap properties = player("Playing", "Song", "/t/1");
    QVariantMap metadata = properties["Metadata"].toMap();
    // Writes the file's address into the captured maps and returns a copy, so later calls change
    // just the art and keep the rest of the track.
    const auto coverAt = [&](const std::filesystem::path& file) {
        metadata["mpris:artUrl"] = QUrl::fromLocalFile(QString::fromStdString(file.string())).toString();
        properties["Metadata"] = metadata;
        return properties;
    };
    const auto vlc = addPlayer("vlc", coverAt(folder / "cover.png"));
    EXPECT_EQ(musicArtwork(), "PNG");

    // Back to the default metadata, whose art address is an https one.
    vlc->properties = player("Playing", "Song", "/t/1");
    EXPECT_EQ(musicArtwork(), std::nullopt) << "remote art is the pipeline's to download";
    // One byte over the cap is the smallest size that has to be refused. The file is the one that
    // was read successfully above, so its size alone makes the difference.
    std::filesystem::resize_file(folder / "cover.png", maximumArtworkByteCount + 1);
    vlc->properties = coverAt(folder / "cover.png");
    EXPECT_EQ(musicArtwork(), std::nullopt) << "over the byte cap";
    for (const auto& standIn : testing_support::hostileStandIns()) {
        const auto file = folder / ("stand-in-" + std::to_string(&standIn - testing_support::hostileStandIns().data()));
        standIn.place(file);
        vlc->properties = coverAt(file);
        EXPECT_EQ(musicArtwork(), std::nullopt) << standIn.name;
    }
}

TEST_F(MprisMediaProviderTest, HearsAPlayersChangesOnlyFromTheOwnerOfItsName) {
    int musicHeard = 0;
    int streamingHeard = 0;
    const Subscription musicHearing = music->addChangeObserver([&musicHeard] { ++musicHeard; });
    const Subscription streamingHearing = streaming->addChangeObserver([&streamingHeard] { ++streamingHeard; });
    const auto vlc = addPlayer("vlc", player("Playing", "Song", "/t/1"));
    // Exactly one notice for the arrival; the counts below build on it, so an extra notice would
    // break them.
    EXPECT_EQ(musicHeard, 1) << "a player that came";

    // Anyone may send from the players' path. The bus routes the signal before it answers the sender's next
    // call, and before it answers the program's next call the program has handled it.
    QDBusConnection intruder = bus.connect("intruder");
    intruder.send(testing_support::playerPropertiesChanged({{"PlaybackStatus", "Paused"}}));
    ASSERT_TRUE(intruder.interface()->isServiceRegistered("org.mpris.MediaPlayer2.vlc").value());
    roundTrip();
    EXPECT_EQ(musicHeard, 1);

    vlc->announce({{"PlaybackStatus", "Paused"}});
    EXPECT_TRUE(processEventsUntil([&] { return musicHeard == 2; }));
    // A jump of position is a third notice, separate from the property change before it.
    // 30'000'000 microseconds are 30 seconds.
    vlc->seek(30'000'000);
    EXPECT_TRUE(processEventsUntil([&] { return musicHeard == 3; }));
    // Checked last, so it covers the arrival, the foreign signal, the pause and the seek: none of
    // them concerns the streaming player.
    EXPECT_EQ(streamingHeard, 0);
}

}  // namespace
}  // namespace nimbrel
