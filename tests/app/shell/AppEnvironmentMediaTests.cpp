// The music players in the running program: the media source runs while a player is switched on, its
// now-playing peek reaches the island, the dispatcher's media actions reach the player, and the
// workspace's events (the application in front, a wake) reach the source. The players are the simulated
// engine's, whose scripts run on the runners' own threads, so the tests run the main thread's work until
// the answer has come back; or a player of a private bus, which answers on the event loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <QAbstractButton>
#include <QLabel>

#include "app/expanded/NowPagePresentation.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWindowController.h"
#include "app/shell/ActionDispatcher.h"
#include "app/sources/MediaHub.h"
#include "app/sources/MediaProviderStatusState.h"
#include "core/settings/SourceSwitchKey.h"
#include "platform/mpris/MediaPlayerBackend.h"
#include "tests/app/harness/AppEnvironmentHarness.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/TestMprisPlayer.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;

constexpr const char* music = "org.gnome.Music";

class MediaInTheProgramTest : public testing::Test {
protected:
    void SetUp() override {
        harness.workspace->installed = {music};
        harness.workspace->running = {music};
        harness.simulatedSystem.update([](SimulatedSystemState& state) {
            state.applications.installed = {music};
            state.applications.running = {music};
            state.players.music = SimulatedPlayerState{
                .playback = SimulatedPlayerState::Playback::playing,
                .tracks = {{.name = "First Light", .artist = "Ada", .durationSeconds = 200, .id = "t1"},
                           {.name = "Second Wind", .artist = "Ada", .durationSeconds = 180, .id = "t2"}},
            };
        });
    }

    // Runs the main thread's work, without moving the clock, until `holds`; false when it never does.
    bool runUntil(const std::function<bool()>& holds) {
        return testing_support::waitUntil(holds, [this] {
            harness.run();
            return false;
        });
    }

    const MediaHub& hub() { return harness.provided<const MediaHub>(); }
    std::string shownTitle() {
        const auto& content = hub().content().value();
        return content ? content->title : "";
    }

    // Switches Music on, starts the program and waits for the playing track to show.
    void startWithMusicPlaying() {
        harness.edit([](SettingsSchema& s) { s.sources.otherPlayersEnabled = true; });
        harness.startAndSettle();
        ASSERT_TRUE(runUntil([&] { return shownTitle() == "First Light"; }));
    }

    AppEnvironmentHarness harness;
};

TEST_F(MediaInTheProgramTest, NothingRunsWhileNoPlayerIsSwitchedOn) {
    harness.startAndSettle();
    harness.advance(Duration::seconds(11));

    EXPECT_FALSE(harness.provided<const MediaProviderStatusState>().enabled().value());
    EXPECT_FALSE(hub().content().value());
}

TEST_F(MediaInTheProgramTest, APlayingTrackPeeksAndShowsInTheHub) {
    startWithMusicPlaying();

    ASSERT_TRUE(runUntil([&] { return harness.activeEvent().has_value(); }));
    EXPECT_EQ(harness.activeEvent()->semanticKey(), "media.nowplaying");
    EXPECT_TRUE(harness.provided<const MediaProviderStatusState>().enabled().value());

    harness.edit([](SettingsSchema& s) { s.sources.otherPlayersEnabled = false; });
    EXPECT_FALSE(hub().content().value()) << "switching the shown player off clears the card at once";
}

TEST_F(MediaInTheProgramTest, TheDispatchersMediaActionsReachThePlayer) {
    startWithMusicPlaying();

    harness.provided<ActionDispatcher>().perform({.kind = HUDActionKind::mediaNextTrack()});

    const auto done = MediaHub::ActionPhase::completed(MediaAction::nextTrack(), MediaActionResult::success);
    ASSERT_TRUE(runUntil([&] { return hub().actionPhase().value() == done; }));
    EXPECT_EQ(harness.simulatedSystem.state().players.music.currentTrack, 1u);
}

TEST_F(MediaInTheProgramTest, AWakeAsksThePlayersAgainAtOnce) {
    startWithMusicPlaying();
    harness.simulatedSystem.update([](SimulatedSystemState& state) { state.players.music.currentTrack = 1; });
    harness.run();
    EXPECT_EQ(shownTitle(), "First Light") << "the next poll is seconds away";

    harness.workspaceEvents->send(WorkspaceEvent::didWake);

    EXPECT_TRUE(runUntil([&] { return shownTitle() == "Second Wind"; }));
}

TEST_F(MediaInTheProgramTest, TheCardHidesWhileItsPlayerIsInFrontWhenTheSettingsAskForIt) {
    harness.edit([](SettingsSchema& s) { s.activities.media.hideWhileSourceAppIsActive = true; });
    startWithMusicPlaying();

    harness.workspace->frontmost = music;
    harness.workspaceEvents->send(WorkspaceEvent::applicationActivated);
    EXPECT_TRUE(hub().isSuppressedBySourceApp().value());

    harness.workspace->frontmost = "org.gnome.Nautilus";
    harness.workspaceEvents->send(WorkspaceEvent::applicationActivated);
    EXPECT_FALSE(hub().isSuppressedBySourceApp().value());
}

// The program's players are those of a private bus, where a test player plays.
class BusPlayerInTheProgramTest : public testing::Test {
protected:
    BusPlayerInTheProgramTest() {
        player->properties = {{"PlaybackStatus", "Playing"},
                              {"Metadata", QVariantMap{{"xesam:title", "First Light"}, {"xesam:artist", "Ada"}}},
                              {"Position", qlonglong{0}}};
    }

    // Turns the event loop, where the player and the bus answer, and the program's main thread, with its
    // clock moving a short while at a time (the open island asks the players every second).
    bool runUntil(const std::function<bool()>& holds) {
        return testing_support::processEventsUntil([&] {
            harness.advance(Duration::milliseconds(200));
            return holds();
        });
    }

    const MediaHub& hub() { return harness.provided<const MediaHub>(); }
    NowPageContent nowPage() {
        return NowPagePresentation::content(
            NowPageGathering::gather(harness.store(), *harness.wallClock, {.media = &hub()}));
    }

    QApplication& application = testing_support::qtApplication();
    testing_support::PrivateBus bus;
    std::unique_ptr<testing_support::TestMprisPlayer> player =
        std::make_unique<testing_support::TestMprisPlayer>(bus.address(), "org.mpris.MediaPlayer2.vlc");
    AppEnvironmentHarness harness{{.handIns = [this](ClientSet& clients) {
        clients.handIn<MediaPlayerBackend>(
            std::make_shared<MediaPlayerBackend>(
                MediaPlayerBackend{std::make_shared<MprisBus>(DesktopBus::settledOn(bus.connect("program"))),
                                   MediaPlayerBackend::sessionBusName}),
            MediaPlayerBackend::sessionBusName);
    }}};
};

// The island opened on the track's peek carries that peek until it closes; the Now page follows the player.
TEST_F(BusPlayerInTheProgramTest, ThePlayerThatQuitsWhileTheIslandIsOpenLeavesTheNowPage) {
    harness.edit([](SettingsSchema& s) { s.sources.otherPlayersEnabled = true; });
    harness.startAndSettle();
    ASSERT_TRUE(runUntil([&] {
        return harness.mode() == HUDMode::Kind::peek && harness.activeEvent()->semanticKey() == "media.nowplaying";
    }));
    harness.store().apply(HUDInput::clickActivated());
    ASSERT_EQ(harness.mode(), HUDMode::Kind::expanded);
    EXPECT_EQ(nowPage().lead, NowPageLead::mediaCard);

    player.reset();

    ASSERT_TRUE(runUntil([&] { return !hub().content().value(); }));
    EXPECT_EQ(harness.mode(), HUDMode::Kind::expanded);
    EXPECT_EQ(harness.activeEvent()->semanticKey(), "media.nowplaying") << "carried until the island closes";
    EXPECT_EQ(nowPage().lead, NowPageLead::overview);
    EXPECT_FALSE(nowPage().showsMedia);
}

// While a player plays, the player's row on the Sources page never says that no player runs: switched off,
// the row says only that; turned on, it reads as collecting until the bus has answered the first look for
// the players, then that it is connected, and never that the switch just turned on is off.
TEST_F(BusPlayerInTheProgramTest, TheSourcesPageNeverSaysNoPlayerRunsBeforeTheBusHasAnswered) {
    harness.startAndSettle();
    auto& settings = dynamic_cast<SettingsWindowController&>(harness.provided<SettingsWindowTarget>());
    const std::string key = sourceSwitchKey(&SourceSettings::otherPlayersEnabled);
    settings.showSetting(SettingsTab::sources, key);
    auto* const toggle = settings.window()->findChild<QAbstractButton*>(QString::fromStdString(key));
    ASSERT_NE(toggle, nullptr);
    ASSERT_FALSE(toggle->isChecked());
    // What the row says under its switch.
    const auto shown = [&] {
        std::set<std::string> texts;
        for (const QLabel* label : toggle->parentWidget()->findChildren<QLabel*>()) {
            if (label->isVisibleTo(settings.window()) && !label->text().isEmpty())
                texts.insert(label->text().toStdString());
        }
        return texts;
    };
    harness.advance(Duration::seconds(1));
    EXPECT_EQ(shown(), std::set<std::string>{"Off"});

    toggle->click();
    // Everything it says, as often as it is looked at, until it says the player is connected.
    std::set<std::string> said = shown();
    ASSERT_TRUE(runUntil([&] {
        const std::set<std::string> now = shown();
        said.insert(now.begin(), now.end());
        return std::ranges::any_of(now, [](const std::string& text) { return text.starts_with("Connected"); });
    })) << testing::PrintToString(said);
    EXPECT_TRUE(said.contains("Collecting…")) << testing::PrintToString(said);
    for (const std::string& text : said) {
        EXPECT_FALSE(text == "Off" || text.starts_with("No player running") || text.starts_with("Not running")) << text;
    }
}

}  // namespace
}  // namespace nimbrel
