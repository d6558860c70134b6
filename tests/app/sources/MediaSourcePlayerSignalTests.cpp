// The media source over a real player of a private bus, on the manual clock: what the player tells brings
// the next poll forward, long before the poll rhythm would. The player answers on this thread, so every
// wait turns the event loop; the clock moves only by hand.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <QDBusObjectPath>

#include "app/services/MprisMediaProvider.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/files/LocalFileSystemClient.h"
#include "platform/files/StateStore.h"
#include "tests/app/sources/MediaSourceFixture.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestMprisPlayer.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

// How long the source gathers a player's changes before it polls.
constexpr Duration gathering = Duration::milliseconds(200);
const QString vlc = QStringLiteral("org.mpris.MediaPlayer2.vlc");
const QString otherName = QStringLiteral("org.mpris.MediaPlayer2.other");

QVariantMap track(const QString& title) {
    return {{"xesam:title", title},
            {"xesam:artist", QStringList{"Band"}},
            {"mpris:trackid", QVariant::fromValue(QDBusObjectPath("/t/" + title))},
            {"mpris:artUrl", "https://i.example/" + title}};
}

class MediaSourcePlayerSignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_unique<testing_support::TestMprisPlayer>(bus.address(), vlc);
        ASSERT_TRUE(player->isPresent());
        player->properties = {{"PlaybackStatus", "Playing"}, {"Metadata", track("One")}, {"Position", qlonglong{0}}};
        player->identity = QStringLiteral("VLC media\tplayer ");
        player->desktopEntry = QStringLiteral("vlc");
        mpris = std::make_shared<MprisBus>(DesktopBus::settledOn(bus.connect("program")));
        provider = std::make_shared<MprisMediaProvider>(
            std::make_shared<MprisPlayerClient>(mpris, MediaProviderID::otherPlayers,
                                                std::make_shared<LocalFileSystemClient>(), workspace, memory),
            main);
        source = MediaSource::create(clock, main, *workspace, {{MediaProviderID::otherPlayers, provider}}, artwork);
        // As the media component wires it: the bus followed while the source runs, a change polls soon.
        following =
            source->providerStatusState().enabled().addObserver([this](bool enabled) { mpris->setFollowing(enabled); });
        changes = provider->addChangeObserver([this] { source->notePlayerChanged(); });
        heard = provider->addChangeObserver([this] { ++changesHeard; });
        artwork->goodURLs = {"https://i.example/One", "https://i.example/Two"};
        source->updateEnabledProviders(true, false);
        source->start();
        ASSERT_TRUE(processEventsUntil([&] { return shownTitle() == "One"; }));
    }

    // The stop ends the calls under way; their tasks resume on the event loop before it goes.
    void TearDown() override {
        source->stop();
        EXPECT_TRUE(processEventsUntil([] { return QtMainExecutor::queuedWork() == 0; }));
    }

    std::string status() const { return source->providerStatus(MediaProviderID::otherPlayers).toStdString(); }
    std::optional<std::string> shownTitle() const {
        const auto& shown = source->hub().content().value();
        return shown ? std::optional(shown->title) : std::nullopt;
    }

    QApplication& application = testing_support::qtApplication();
    QtMainExecutor main;
    ManualTimeSource clock;
    std::shared_ptr<testing_support::RecordingWorkspaceClient> workspace =
        std::make_shared<testing_support::RecordingWorkspaceClient>();
    testing_support::ScratchFolder folder;
    std::shared_ptr<StateStore> memory =
        std::make_shared<StateStore>(folder / "defaults.conf", testing_support::localFileWriter());
    testing_support::PrivateBus bus;
    std::unique_ptr<testing_support::TestMprisPlayer> player;
    std::shared_ptr<MprisBus> mpris;
    std::shared_ptr<MprisMediaProvider> provider;
    std::shared_ptr<testing_support::FakeArtworkLoader> artwork =
        std::make_shared<testing_support::FakeArtworkLoader>();
    std::shared_ptr<MediaSource> source;
    Subscription following;
    Subscription changes;
    Subscription heard;
    int changesHeard = 0;
};

// The source's next regular poll is 5 s away while a track plays; the clock moves only the gathering while.
TEST_F(MediaSourcePlayerSignalTest, APlayersTrackChangeShowsWithoutWaitingForThePoll) {
    player->announce({{"Metadata", track("Two")}});
    ASSERT_TRUE(processEventsUntil([&] { return changesHeard == 1; }));
    EXPECT_EQ(shownTitle(), "One");
    clock.advance(gathering);
    EXPECT_TRUE(processEventsUntil([&] { return shownTitle() == "Two"; }));
}

TEST_F(MediaSourcePlayerSignalTest, ABurstOfChangesIsOnePoll) {
    const int readsBefore = player->reads;
    for (int change = 0; change < 10; ++change) {
        player->announce({{"PlaybackStatus", change % 2 == 0 ? "Paused" : "Playing"}});
    }
    player->announce({{"PlaybackStatus", "Paused"}});
    ASSERT_TRUE(processEventsUntil([&] { return changesHeard == 11; }));
    clock.advance(gathering);
    ASSERT_TRUE(processEventsUntil([&] {
        const auto& shown = source->hub().content().value();
        return shown && shown->state == MediaContent::PlayerState::paused;
    }));
    // A poll still to come would have asked the player before this call of the program's reaches it.
    bool answered = false;
    QDBusMessage status = QDBusMessage::createMethodCall("org.mpris.MediaPlayer2.vlc", "/org/mpris/MediaPlayer2",
                                                         "org.freedesktop.DBus.Properties", "Get");
    status << QStringLiteral("org.mpris.MediaPlayer2.Player") << QStringLiteral("PlaybackStatus");
    mpris->call(status, {}, [&answered](const std::optional<QDBusMessage>&) { answered = true; });
    ASSERT_TRUE(processEventsUntil([&] { return answered; }));
    EXPECT_EQ(player->reads, readsBefore + 1);
}

// The player stands for every player of the bus but Spotify; it is called by the name it gives itself,
// asked once, and the settings page says so.
TEST_F(MediaSourcePlayerSignalTest, ThePlayerIsCalledByItsOwnName) {
    player->announce({{"PlaybackStatus", "Paused"}});
    ASSERT_TRUE(processEventsUntil([&] { return changesHeard == 1; }));
    clock.advance(gathering);
    ASSERT_TRUE(processEventsUntil([&] {
        const auto& names = source->hub().playerIdentities().value();
        return names.contains(MediaProviderID::otherPlayers);
    }));
    EXPECT_EQ(source->hub().playerIdentities().value().at(MediaProviderID::otherPlayers), "VLC media player");
    EXPECT_EQ(source->providerStatus(MediaProviderID::otherPlayers).toStdString(), "Connected to VLC media player");
    EXPECT_EQ(source->capabilities().detail, "VLC media player: connected");

    // The player that leaves takes its name along.
    player->leave();
    ASSERT_TRUE(processEventsUntil([&] { return !mpris->owner(vlc); }));
    EXPECT_EQ(provider->identity(), std::nullopt);
}

// The player read last is the one the button starts, through the desktop entry it named while the desktop
// has it as a player's; one that named none, or another application's, is known but not started, nor is
// the one before it. Before any player was read, none is known.
TEST_F(MediaSourcePlayerSignalTest, OnlyThePlayerReadLastIsStartedAndOnlyAsAPlayer) {
    ASSERT_TRUE(processEventsUntil([&] { return provider->applicationID() == "vlc"; }));
    workspace->installed = {"vlc", "org.example.Tool"};
    workspace->mediaApplications = {"vlc"};
    player.reset();
    ASSERT_TRUE(processEventsUntil([&] { return !mpris->owner(vlc); }));
    EXPECT_EQ(status(), "Not running — will connect when it plays");
    EXPECT_TRUE(source->canOpenPlayer(MediaProviderID::otherPlayers));
    workspace->installed.erase("vlc");
    EXPECT_EQ(status(), "Not running — will connect when it plays") << "known, though it cannot be started";
    EXPECT_FALSE(source->canOpenPlayer(MediaProviderID::otherPlayers));
    workspace->installed.insert("vlc");

    for (const QString& entry : {QString(), QStringLiteral("org.example.Tool")}) {
        testing_support::TestMprisPlayer other(bus.address(), otherName);
        other.properties = {{"PlaybackStatus", "Playing"}, {"Metadata", track("Two")}, {"Position", qlonglong{0}}};
        other.desktopEntry = entry;
        ASSERT_TRUE(processEventsUntil([&] {
            clock.advance(gathering);
            return shownTitle() == "Two";
        }));
        // What the player names is asked after its snapshot, and answered before a later call of it.
        bool answered = false;
        QDBusMessage get = QDBusMessage::createMethodCall(otherName, "/org/mpris/MediaPlayer2",
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << QStringLiteral("org.mpris.MediaPlayer2.Player") << QStringLiteral("PlaybackStatus");
        mpris->call(get, {}, [&answered](const std::optional<QDBusMessage>&) { answered = true; });
        ASSERT_TRUE(processEventsUntil([&] { return answered; }));
        other.leave();
        ASSERT_TRUE(processEventsUntil([&] { return !mpris->owner(otherName); }));
        EXPECT_EQ(status(), "Not running — will connect when it plays") << entry.toStdString();
        EXPECT_FALSE(source->canOpenPlayer(MediaProviderID::otherPlayers)) << entry.toStdString();
        source->openPlayer(MediaProviderID::otherPlayers);
        EXPECT_EQ(workspace->requests.size(), 0u) << entry.toStdString() << ": another application was started";
    }

    // Spotify has never been read.
    const auto streaming = std::make_shared<MprisMediaProvider>(
        std::make_shared<MprisPlayerClient>(mpris, MediaProviderID::spotify, std::make_shared<LocalFileSystemClient>(),
                                            workspace, memory),
        main);
    const auto streamingSource =
        MediaSource::create(clock, main, *workspace, {{MediaProviderID::spotify, streaming}}, artwork);
    streamingSource->updateEnabledProviders(false, true);
    streamingSource->start();
    EXPECT_EQ(streamingSource->providerStatus(MediaProviderID::spotify).toStdString(), "No player running");
    EXPECT_FALSE(streamingSource->canOpenPlayer(MediaProviderID::spotify));
    streamingSource->stop();
}

// The window in front names its application by its class, in its own letter case; the player names its
// desktop entry.
TEST_F(MediaSourcePlayerSignalTest, TheCardHidesWhileThePlayersWindowIsInFront) {
    source->setActivitySettings({.hideWhileSourceAppIsActive = true});
    ASSERT_TRUE(processEventsUntil([&] { return provider->applicationID() == "vlc"; }));
    workspace->frontmost = "VLC";
    source->noteApplicationActivated();
    EXPECT_TRUE(source->hub().isSuppressedBySourceApp().value());
    workspace->frontmost = "Firefox";
    source->noteApplicationActivated();
    EXPECT_FALSE(source->hub().isSuppressedBySourceApp().value());
}

}  // namespace
}  // namespace nimbrel
